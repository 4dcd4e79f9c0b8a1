// Asks the shell for a snapshot and shows its version, as the real page's rail does.
const globals = (window.__morvathen ??= {});
globals.dispatch = () => {};
const invoke = window.webkit?.messageHandlers?.invoke;
if (invoke) {
  invoke.postMessage({ cmd: "status", args: { refresh: false } }).then((text) => {
    const reply = JSON.parse(text);
    if (reply.ok) document.querySelector(".rail-version").textContent = "v" + reply.ok.launcherVersion;
  });
}
