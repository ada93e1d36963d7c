// SDL's sound code for the web calls two functions of emscripten's JavaScript library that nothing
// else pulls in; web_keep_sound_library() (called once by the web entry) depends on them.
mergeInto(LibraryManager.library, {
  web_keep_sound_library__deps: ['$autoResumeAudioContext', '$dynCall'],
  web_keep_sound_library: function() {},
});
