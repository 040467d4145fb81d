// Every asset the game names must exist with the geometry the manifest
// promises. Headers are read by hand (PNG IHDR, JPEG SOF, "OggS") so the
// test needs no image library.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#ifndef KD_SOURCE_DIR
// Checks the art and sound files on disk against the JSON manifest, reading only header bytes. The
// tests cover file presence and geometry, a list of paths and folder counts, and whether animation
// frame numbers fit the sheets they index. Each test parses the manifest afresh through load_json,
// so they share no state and can run in any order. Paths in the JSON are relative to
// KD_SOURCE_DIR, which falls back to the working directory when the build does not define it.
#define KD_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;

fs::path root() { return fs::path(KD_SOURCE_DIR); }

// The names are UTF-8 with Chinese characters; u8path converts them whatever narrow encoding the
// platform uses for paths.
fs::path at(const std::string& rel) { return root() / fs::u8path(rel); }

// A file that cannot be opened gives an empty vector, not an error, so callers must treat empty as
// missing.
std::vector<unsigned char> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A missing or malformed file makes parse throw, which fails the test instead of letting it run
// over no data.
nlohmann::json load_json(const std::string& rel) {
    std::ifstream in(at(rel));
    return nlohmann::json::parse(in);
}

struct ImageInfo {
    int width = 0;
    int height = 0;
    bool alpha = false;
};

// Big-endian read of b[i] to b[i + 3] with no bounds check, so the caller must have checked the
// size. Bytes 00 00 02 40 give 576. The casts come before the shifts because a byte would
// otherwise promote to a signed int.
std::uint32_t be32(const std::vector<unsigned char>& b, size_t i) {
    return (std::uint32_t(b[i]) << 24) | (std::uint32_t(b[i + 1]) << 16) | (std::uint32_t(b[i + 2]) << 8) | b[i + 3];
}

std::optional<ImageInfo> png_info(const std::vector<unsigned char>& b) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk: length 4, type 4, data 13, CRC 4.
    // That keeps the fixed offsets below (16, 20 and 25) in range.
    if (b.size() < 33 || !std::equal(sig, sig + 8, b.begin())) return std::nullopt;
    if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return std::nullopt;
    const int colour_type = b[25];
    // grey+alpha (4) and RGBA (6) carry alpha in every pixel
    return ImageInfo{int(be32(b, 16)), int(be32(b, 20)), colour_type == 4 || colour_type == 6};
}

std::optional<ImageInfo> jpg_info(const std::vector<unsigned char>& b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    size_t i = 2;
    // The furthest byte read in a pass is b[i + 8], which this bound keeps inside the buffer.
    while (i + 9 < b.size()) {
        if (b[i] != 0xFF) return std::nullopt;
        const int marker = b[i + 1];
        const size_t len = (size_t(b[i + 2]) << 8) | b[i + 3];
        // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC)
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // A frame header stores height before width, after a one-byte sample precision at i +
            // 4. JPEG has no alpha, so the flag is fixed.
            return ImageInfo{(b[i + 7] << 8) | b[i + 8], (b[i + 5] << 8) | b[i + 6], false};
        }
        // The length counts its own two bytes but not the two marker bytes. A segment at 2 with
        // length 16 puts the next marker at 20.
        i += 2 + len;
    }
    return std::nullopt;
}

bool ends_with(const std::string& s, const std::string& tail) {
    // The size test must come first, or the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(Assets, EveryManifestEntryExistsWithItsGeometry) {
    const auto manifest = load_json("tools/art/manifest.json");
    // With an empty list the loop below would pass without checking a thing.
    ASSERT_GE(manifest["assets"].size(), 100u);
    for (const auto& e : manifest["assets"]) {
        const std::string rel = e["path"];
        SCOPED_TRACE(rel);
        const auto bytes = read_bytes(at(rel));
        if (bytes.empty()) {
            // Records the failure and moves on, so one run reports each bad file; an ASSERT would
            // end the test at the first.
            ADD_FAILURE() << "missing or empty";
            continue;
        }
        if (ends_with(rel, ".ogg")) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "OggS");
            continue;
        }
        // The extension picks the parser, so a PNG saved under a .jpg name fails here.
        const auto info = ends_with(rel, ".jpg") ? jpg_info(bytes) : png_info(bytes);
        if (!info) {
            ADD_FAILURE() << "not a readable PNG/JPEG header";
            continue;
        }
        // A null size in the manifest means that dimension is not checked; the alpha check still
        // runs.
        if (!e["width"].is_null()) {
            EXPECT_EQ(info->width, e["width"].get<int>());
        }
        if (!e["height"].is_null()) {
            EXPECT_EQ(info->height, e["height"].get<int>());
        }
        if (e["needs_alpha"].get<bool>()) {
            EXPECT_TRUE(info->alpha) << "needs an alpha channel";
        }
    }
}

TEST(Assets, ManifestCoversTheNamedFiles) {
    // Paths the game's tables read directly, spot-checked per folder and in
    // the places where the spelling is deliberate (燃油通, .jpg).
    const auto manifest = load_json("tools/art/manifest.json");
    // A set, so a path listed twice counts once in the folder totals below.
    std::set<std::string> paths;
    for (const auto& e : manifest["assets"]) paths.insert(e["path"].get<std::string>());
    const char* named[] = {
        "游戏图片/矿石图片/石头.png",       "游戏图片/矿石图片/虫石.png",       "游戏图片/宝藏图片/神秘化石.png",
        "游戏图片/杂物图片/生锈齿轮.png",   "游戏图片/道具图片/星能苹果.png",   "游戏图片/特殊宝藏/鹿角化石.png",
        "游戏图片/交互宝藏/燃油通.png",     "游戏图片/交互宝藏/铁盆.png",       "游戏图片/UI图片/边框1.png",
        "游戏图片/场景背景图/地上矿区.jpg", "游戏图片/场景背景图/异化之地.png", "游戏图片/资源图片/金币.png",
        "游戏音效/bgm_casual_sunny.ogg",
    };
    for (const char* p : named) {
        EXPECT_TRUE(paths.count(p)) << p;
    }
    // the three dinosaur strips swap for each other frame by frame
    for (const auto& e : manifest["assets"]) {
        const std::string p = e["path"];
        if (p.find("恐龙.png") != std::string::npos && p.find("彩蛋") == std::string::npos) {
            EXPECT_EQ(e["width"], 576) << p;
            EXPECT_EQ(e["height"], 24) << p;
        }
    }
    struct Folder {
        const char* prefix;
        size_t count;
    };
    const Folder folders[] = {{"游戏图片/矿石图片/", 25}, {"游戏图片/宝藏图片/", 8},  {"游戏图片/杂物图片/", 13},
                              {"游戏图片/道具图片/", 13}, {"游戏图片/特殊宝藏/", 13}, {"游戏图片/交互宝藏/", 13}};
    for (const auto& f : folders) {
        size_t n = 0;
        // rfind with position 0 can match only at the start, which makes it a prefix test; the
        // bool adds 0 or 1.
        for (const auto& p : paths) n += p.rfind(f.prefix, 0) == 0;
        // The counts are exact, so adding or removing an asset in these folders means changing the
        // table too.
        EXPECT_EQ(n, f.count) << f.prefix;
    }
}

TEST(Assets, AnimationsStayInsideTheirSheets) {
    const auto manifest = load_json("tools/art/manifest.json");
    const auto anims = load_json(manifest["animations"].get<std::string>());
    const std::set<std::string> slime = {"待机下", "待机上", "走下",   "走上",   "走左",   "走右",   "攻击下",
                                         "攻击上", "攻击左", "攻击右", "受击下", "受击上", "受击右", "死亡"};
    for (const char* sheet : {"游戏图片/UI图片/绿恐龙.png", "游戏图片/UI图片/红恐龙.png", "游戏图片/UI图片/黄恐龙.png"}) {
        // Fatal, because indexing a const JSON object with a key it lacks is undefined.
        ASSERT_TRUE(anims.contains(sheet)) << sheet;
        for (const char* a : {"偷懒", "走路", "被击打", "啄矿"}) {
            EXPECT_TRUE(anims[sheet].contains(a)) << sheet << " " << a;
        }
    }
    ASSERT_TRUE(anims.contains("游戏图片/UI图片/史莱姆精灵.png"));
    for (const auto& a : slime) {
        EXPECT_TRUE(anims["游戏图片/UI图片/史莱姆精灵.png"].contains(a)) << a;
    }

    for (const auto& [sheet, list] : anims.items()) {
        const auto info = png_info(read_bytes(at(sheet)));
        ASSERT_TRUE(info.has_value()) << sheet;
        for (const auto& [name, a] : list.items()) {
            SCOPED_TRACE(sheet + " " + name);
            const int fw = a["frame_size"][0], fh = a["frame_size"][1];
            // The positive checks come first so that the remainders never divide by zero. The
            // sheet must split into whole cells.
            ASSERT_TRUE(fw > 0 && fh > 0 && info->width % fw == 0 && info->height % fh == 0);
            // A 576x24 sheet cut into 24x24 cells has 24 * 1 = 24 frames, numbered 0 to 23.
            const int total = (info->width / fw) * (info->height / fh);
            std::vector<int> frames = a["frames"].get<std::vector<int>>();
            ASSERT_FALSE(frames.empty());
            if (frames.size() == 2) {  // a range: both ends must be in the sheet
                ASSERT_LE(frames[0], frames[1]);
            }
            // For a range, checking the two ordered ends also covers the frames between them.
            for (int f : frames) {
                EXPECT_TRUE(f >= 0 && f < total) << f;
            }
            EXPECT_GT(a["fps"].get<double>(), 0.0);
            // the bite lands halfway through an attack, so it needs two frames
            if (name.rfind("攻击", 0) == 0) {
                const auto& fr = a["frames"];
                // Two entries are first and last, inclusive: [4, 7] is 4 frames and [4, 4] is 1,
                // which fails. Any other length is a plain list, so [4, 5, 6] is 3.
                const int count = fr.size() == 2 ? fr[1].get<int>() - fr[0].get<int>() + 1 : int(fr.size());
                EXPECT_GE(count, 2);
            }
        }
    }
}
