// JavaScript the game links in: SDL's Web Audio output calls two of Emscripten's library helpers
// from its inline JavaScript, which the linker cannot see; naming them here keeps them.
mergeInto(LibraryManager.library, {
  lumen_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  lumen_keep_sdl_helpers: function () {},
});
