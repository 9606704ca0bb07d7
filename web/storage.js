// Progress and settings in the browser: the game writes its preference file exactly as on the
// desktop (a new file, then a rename), into a folder kept in the page's IndexedDB. The folder
// is read back before the game starts and written out shortly after every change, and when the
// page is hidden or closed.
(function () {
  const folder = '/persist';
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    if (typeof IDBFS === 'undefined' || typeof indexedDB === 'undefined') {
      return;  // under node, or a browser without storage: the game keeps its defaults folder
    }
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    ENV['TUKO_DATA_DIR'] = folder + '/tuko';
    addRunDependency('tuko-storage');
    FS.syncfs(true, function (error) {
      if (error) console.warn('tuko: warning: saved progress could not be read (' + error + ')');
      removeRunDependency('tuko-storage');
      watch();
    });
  });

  function watch() {
    let syncing = false;
    let again = false;
    const save = function () {
      if (syncing) {
        again = true;
        return;
      }
      syncing = true;
      FS.syncfs(false, function (error) {
        syncing = false;
        if (error) console.warn('tuko: warning: progress could not be saved (' + error + ')');
        if (again) {
          again = false;
          save();
        }
      });
    };
    // IDBFS compares modification times, so a sync with nothing changed touches nothing.
    setInterval(save, 2000);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') save();
    });
    window.addEventListener('pagehide', save);
  }
})();
