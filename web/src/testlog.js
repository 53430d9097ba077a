// Under a test (?testclock), the page's errors are kept in window.tobiraTestLog, for browsers
// whose driver does not report the console. A deferred classic script ahead of the page's module:
// it runs before any of the page's code, so it sees every error, and it never holds up the page.
(function () {
  if (!/[?&]testclock=/.test(location.search)) return;
  const log = (window.tobiraTestLog = []);
  const keep = (what) => {
    if (log.length < 100) log.push(what);
  };
  window.addEventListener("error", (e) => keep(`page error: ${e.message} (${e.filename}:${e.lineno})`));
  window.addEventListener("unhandledrejection", (e) => keep(`page error: ${e.reason && e.reason.message || e.reason}`));
  const error = console.error.bind(console);
  const warn = console.warn.bind(console);
  console.error = (...args) => {
    keep(`console error: ${args.join(" ")}`);
    error(...args);
  };
  console.warn = (...args) => {
    if (String(args[0]).startsWith("tobira:")) keep(args.join(" "));
    warn(...args);
  };
})();
