// Run before the page's scripts (MORVATHEN_TEST_START_SCRIPT): reports the page's steps of the
// start to the test build's hook, which prints them with the time since the process started.
(() => {
  const test = window.webkit.messageHandlers.test;
  const step = (trace) => test.postMessage({ trace });
  document.addEventListener("DOMContentLoaded", () => step("bundle run (DOMContentLoaded)"));
  window.addEventListener("load", () => step("page loaded (load event)"));
  const invoke = window.webkit.messageHandlers.invoke;
  const send = invoke.postMessage.bind(invoke);
  let asked = false;
  try {
    invoke.postMessage = (message) => {
      const answer = send(message);
      if (!asked && message && message.cmd === "status") {
        asked = true;
        step("first snapshot asked");
        answer.then(() => step("first snapshot answered"));
      }
      return answer;
    };
  } catch {
    step("(the command handler cannot be wrapped: no snapshot times)");
  }
  const seen = new MutationObserver(() => {
    if (!document.querySelector(".titlebar")) return;
    seen.disconnect();
    step("title bar in the document");
    requestAnimationFrame(() => requestAnimationFrame(() => step("title bar painted")));
  });
  seen.observe(document, { childList: true, subtree: true });
})();
