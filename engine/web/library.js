// What SDL's browser audio calls but does not ask the linker for.
mergeInto(LibraryManager.library, {
  kd_sdl_audio_needs__deps: ["$autoResumeAudioContext", "$dynCall"],
  kd_sdl_audio_needs: function () {},
});
