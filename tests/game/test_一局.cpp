// The life cycle: which part of the state each field is in, and what a new
// game and a rebirth do to each part, on the real main screen.
#include <string>
#include <type_traits>

#include "engine/services/json.h"
#include "tests/game/主界面测试.h"

namespace {

// A section is its parts and nothing else: a field declared on the section
// itself would be on neither side.
template <class T>
constexpr bool 只由分段组成 = !requires {
  T{std::declval<typename T::段>(), {}};
};

// Every field, named by part: a field added to a part changes the count and
// stops this from compiling until it is named here too.
template <class F>
void 每个字段(游戏状态& s, F 改) {
  // The binding needs exactly one name for each member of 游戏状态, so a section added there also
  // stops this from compiling until it is named here.
  auto& [金币, 矿场, 连击, 矿石, 楼层, 图鉴, 科技, 转生, 宝藏, 助手, 外星人, 道具, 杂物, 宝箱,
         史莱姆, 神秘, 卡片, 成就, 手机, 广告, 临时恐龙, 离线, 设置] = s;
  // Generic over the pack, so a single call can take fields of different types; 改 gets each by
  // reference and edits the state in place.
  auto 都 = [&](auto&... f) { (改(f), ...); };
  {
    // A structured binding can't unpack a class whose fields are spread over several bases, so
    // each part is reached by a cast to its own base. The cast is to a reference: the names are
    // the state's fields, not copies.
    auto& [a, b, c, d] = static_cast<金币本局&>(金币);
    都(a, b, c, d);
  }
  {
    auto& [a] = static_cast<矿场本局&>(矿场);
    auto& [b, c] = static_cast<矿场长久&>(矿场);
    // Derived parts are bound only to keep the count check on them. They are not passed to 都, so 改
    // never touches them.
    auto& [x, y, z, w] = static_cast<矿场派生&>(矿场);
    都(a, b, c);
    (void)x, (void)y, (void)z, (void)w;
  }
  {
    auto& [a, b] = static_cast<连击本局&>(连击);
    auto& [c, d] = static_cast<连击长久&>(连击);
    auto& [x] = static_cast<连击派生&>(连击);
    都(a, b, c, d);
    (void)x;
  }
  {
    auto& [a] = static_cast<矿石本局&>(矿石);
    auto& [b] = static_cast<楼层本局&>(楼层);
    auto& [x, y, z, w] = static_cast<楼层派生&>(楼层);
    auto& [c] = static_cast<图鉴长久&>(图鉴);
    auto& [d, e, f] = static_cast<科技本局&>(科技);
    auto& [g, h, i] = static_cast<转生长久&>(转生);
    auto& [j] = static_cast<转生本局&>(转生);
    都(a, b, c, d, e, f, g, h, i, j);
    (void)x, (void)y, (void)z, (void)w;
  }
  {
    auto& [a, b] = static_cast<宝藏本局&>(宝藏);
    auto& [c] = static_cast<宝藏长久&>(宝藏);
    auto& [x] = static_cast<宝藏派生&>(宝藏);
    auto& [d, e, f] = static_cast<助手本局&>(助手);
    auto& [g, h] = static_cast<助手长久&>(助手);
    auto& [y] = static_cast<助手派生&>(助手);
    auto& [i, j] = static_cast<外星人本局&>(外星人);
    都(a, b, c, d, e, f, g, h, i, j);
    (void)x, (void)y;
  }
  {
    auto& [a] = static_cast<道具本局&>(道具);
    auto& [b] = static_cast<道具长久&>(道具);
    auto& [c] = static_cast<杂物本局&>(杂物);
    auto& [d, e, f] = static_cast<宝箱本局&>(宝箱);
    auto& [g] = static_cast<史莱姆本局&>(史莱姆);
    auto& [h] = static_cast<史莱姆长久&>(史莱姆);
    auto& [i, j, k] = static_cast<卡片本局&>(卡片);
    auto& [l, m, n] = static_cast<神秘长久&>(神秘);
    都(a, b, c, d, e, f, g, h, i, j, k, l, m, n);
  }
  {
    auto& [a] = static_cast<成就长久&>(成就);
    auto& [b] = static_cast<手机长久&>(手机);
    auto& [c] = static_cast<广告长久&>(广告);
    auto& [x] = static_cast<广告派生&>(广告);
    auto& [d] = static_cast<临时恐龙长久&>(临时恐龙);
    auto& [y, z, w] = static_cast<离线派生&>(离线);
    auto& [e, f] = static_cast<设置长久&>(设置);
    都(a, b, c, d, e, f);
    (void)x, (void)y, (void)z, (void)w;
  }
}

// Any field away from what a new game has.
struct 改一下 {
  template <class T>
  void operator()(T& v) const {
    // bool has to come before the arithmetic case, which it also satisfies: true + 7 cast back to
    // bool is still true, so a set flag would not change. Numbers move by 7, so 0 becomes 7 and
    // 0.5 becomes 7.5.
    if constexpr (std::is_same_v<T, bool>)
      v = !v;
    else if constexpr (std::is_arithmetic_v<T>)
      v = static_cast<T>(v + 7);
    else if constexpr (std::is_same_v<T, std::string>)
      v += "改过";
    else if constexpr (requires { typename T::mapped_type; })
      v.emplace("改过", typename T::mapped_type{1});
    else if constexpr (requires { v.insert(std::string("改过")); })
      v.insert("改过");
    else
      v.push_back(typename T::value_type{});
  }
};

// Calls f(name, member) for every section.
template <class F>
void 每段(F f) {
  // The member pointer lets a caller pick the same section out of several states and compare them.
  // A section left off this list would still compile but go unchecked, so add new ones here as
  // well as in 每个字段.
  f("金币", &游戏状态::金币);
  f("矿场", &游戏状态::矿场);
  f("连击", &游戏状态::连击);
  f("矿石", &游戏状态::矿石);
  f("楼层", &游戏状态::楼层);
  f("图鉴", &游戏状态::图鉴);
  f("科技", &游戏状态::科技);
  f("转生", &游戏状态::转生);
  f("宝藏", &游戏状态::宝藏);
  f("助手", &游戏状态::助手);
  f("外星人", &游戏状态::外星人);
  f("道具", &游戏状态::道具);
  f("杂物", &游戏状态::杂物);
  f("宝箱", &游戏状态::宝箱);
  f("史莱姆", &游戏状态::史莱姆);
  f("神秘", &游戏状态::神秘);
  f("卡片", &游戏状态::卡片);
  f("成就", &游戏状态::成就);
  f("手机", &游戏状态::手机);
  f("广告", &游戏状态::广告);
  f("临时恐龙", &游戏状态::临时恐龙);
  f("离线", &游戏状态::离线);
  f("设置", &游戏状态::设置);
}

// Views a section as one of its parts, so == compares that part's fields alone. P is named by the
// caller, T is deduced, and nothing is copied.
template <class P, class T>
const P& 部(const T& 段) {
  return static_cast<const P&>(段);
}

// Adds nothing to its base; it only gives these tests their own suite name.
class 一局测试 : public 主界面测试 {};

TEST_F(一局测试, ANewGameStartsEverySectionAnewAndARebirthKeepsTheLastingParts) {
  每段([](const char*, auto m) {
    using T = std::remove_cvref_t<decltype(std::declval<游戏状态&>().*m)>;
    // Checked while compiling, once per section type. After the parts, the extra {} in 只由分段组成 can
    // only initialise a field of the section itself, so that expression must not compile.
    static_assert(只由分段组成<T>, "a section declares a field outside its parts");
  });
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  // A copy, taken before anything is changed, since _状态 itself is edited below.
  const 游戏状态 新 = s->_状态;

  struct 例 {
    const char* 名;
    保留 留;
  } 例们[] = {{"a rebirth", 保留::长久}, {"a new game", 保留::无}};
  // Both cases run on the same screen, so the new game starts from what the rebirth left, changed
  // once more.
  for (const 例& c : 例们) {
    SCOPED_TRACE(c.名);
    每个字段(s->_状态, 改一下{});
    // Taken after the change and before the restart: this is what a rebirth has to carry over.
    const 游戏状态 改后 = s->_状态;
    s->_重开(c.留);
    // A life of a mutated player owns the abyss from its start.
    游戏状态 本局应 = 新;
    if (c.留 == 保留::长久 && 改后.转生._异化过) 本局应.科技.已有.insert("abyss");
    每段([&](const char* 名, auto m) {
      const auto& 得 = s->_状态.*m;
      using T = std::remove_cvref_t<decltype(得)>;
      EXPECT_TRUE(部<typename T::本局>(得) == 部<typename T::本局>(本局应.*m)) << 名;
      const auto& 长久应 = c.留 == 保留::长久 ? 改后.*m : 新.*m;
      EXPECT_TRUE(部<typename T::长久>(得) == 部<typename T::长久>(长久应)) << 名;
      // Derived parts are compared only for a new game, where every part must equal the first
      // state.
      if (c.留 == 保留::无) {
        EXPECT_TRUE(部<typename T::派生>(得) == 部<typename T::派生>(新.*m)) << 名 << " 派生";
      }
    });
  }
}

TEST_F(一局测试, ANewGameOnAScreenThatHeldAFullOneIsAFreshScreensGame) {
  // Takes the object by value, so the erase leaves the caller's alone. Two saves made at different
  // moments could differ in this key only.
  auto 不计时间 = [](eng::Json o) {
    o.erase("最后时间");
    return o;
  };
  游戏主界面* s = 打开();
  ASSERT_TRUE(s);
  const eng::Json 新存 = 不计时间(s->_存档对象());
  const 游戏状态 新 = s->_状态;
  // The first screen goes with its tree, so s must not be used again until 打开 returns the second
  // one.
  tree.reset();
  // Earlier saves have to be finished before 写存档 puts its own file down, or a late one could
  // replace it.
  存档::等写完();
  tree = std::make_unique<eng::SceneTree>();
  tree->set_screen_size({720, 1280});

  写存档(R"({"金币": 123456, "收入": 40, "矿石等级": 12, "层数": 37, "转生": 2, "异化过": true,
      "科技": ["hire", "alien", "bomb", "dino_more"], "科技树": true,
      "助手天赋": {"miasma": 3}, "助手": 2, "助手名字": ["阿甲", "阿乙"], "助手红皮": [false, true],
      "外星人": true, "道具": {"普通炸弹": 2, "木头钥匙": 1, "樱桃": 4},
      "下次可买": {"普通炸弹": 99999}, "杂物": {"破布": 3},
      "宝藏": [{"序号": 1, "名字": "金杯", "成色": "", "价": 0, "层": 30}],
      "解密过": ["远古巨肉"], "已发现": ["石头", "金矿", "远古巨肉", "恐龙蛋"],
      "宝箱": {"开过": {"木头宝箱": true}, "钥匙掉过": {"铁制钥匙": true}, "发过": {"木头宝箱": true}},
      "巨史莱姆已杀": true, "闪电闪光": true, "未知的键": 7,
      "设置": {"血条": false, "恐龙名字": false, "自动喂樱桃": true, "碎矿": 4321, "音乐": 0.2}})");
  s = 打开();
  ASSERT_TRUE(s);
  // Shows that the file was really loaded; without this, the comparisons below could pass on a
  // state that was never full.
  ASSERT_EQ(s->_状态.楼层._层数, 37);
  ASSERT_EQ(s->_状态.助手._助手数, 2);
  ASSERT_TRUE(s->_状态.宝箱._宝箱开过.contains("木头宝箱"));
  ASSERT_TRUE(s->_状态.史莱姆._巨史莱姆已杀);
  帧(30);

  s->_载入({});  // no file: a new player
  // Compares what would be saved; the loop below compares the fields themselves, derived parts
  // included.
  EXPECT_EQ(不计时间(s->_存档对象()), 新存);
  每段([&](const char* 名, auto m) {
    const auto& 得 = s->_状态.*m;
    using T = std::remove_cvref_t<decltype(得)>;
    EXPECT_TRUE(部<typename T::本局>(得) == 部<typename T::本局>(新.*m)) << 名;
    EXPECT_TRUE(部<typename T::长久>(得) == 部<typename T::长久>(新.*m)) << 名;
    EXPECT_TRUE(部<typename T::派生>(得) == 部<typename T::派生>(新.*m)) << 名 << " 派生";
  });
  // And the screen shows it: the first floor, no assistant on the field.
  帧(3);
  // The loaded game stood on floor 37 with two assistants, so leftovers of either would show here.
  EXPECT_EQ(s->楼层->部件.层数文字->text(), "第1层");
  EXPECT_TRUE(s->tree()->group("助手").empty());
}

}  // namespace
