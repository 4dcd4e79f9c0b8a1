// Run inside the real window of a demo build (MORVATHEN_TEST_SCRIPT) by `scripts/run-soak.sh`,
// which puts the soak's length in seconds for __SECONDS__. For that long it loops through page
// actions, commands (many left in flight while the script freezes or ends the demo site),
// events from the back end's threads and the toasts they raise, and posts a heartbeat
// {soak: counts} after each round. A page that no longer answers a local command posts
// {stuck}. At the end it posts {done: counts} and closes the window with calls still in flight.
(async () => {
  const seconds = Number("__SECONDS__");
  const post = (message) => window.webkit.messageHandlers.test.postMessage(message);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const counts = { iteration: 0, commands: 0, answered: 0, events: 0, emitted: 0, clicks: 0 };
  let inFlight = 0;
  const invoke = (cmd, args = {}) => {
    counts.commands++;
    inFlight++;
    return window.webkit.messageHandlers.invoke
      .postMessage({ cmd, args })
      .then((text) => {
        counts.answered++;
        return JSON.parse(text);
      })
      .finally(() => inFlight--);
  };
  // Calls left in flight: while the site hangs they hold the launcher's task threads, so no more
  // than a player's page would have waiting at once.
  const send = (cmd, args) => {
    if (inFlight < 8) void invoke(cmd, args).catch(() => {});
  };
  // A command whose answer the round waits for, within `ms`; null when it did not come.
  const answerWithin = (promise, ms) => Promise.race([promise, sleep(ms).then(() => null)]);
  const until = async (check, ms) => {
    for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
      const value = check();
      if (value) return value;
    }
    return null;
  };
  const emit = (name, payload) => {
    counts.emitted++;
    post({ emit: name, payload });
  };

  // Counts what the back end's events bring, then hands them to the page's own listener.
  const listening = await until(() => window.__morvathen && window.__morvathen.dispatch, 60000);
  if (!listening) {
    post({ stuck: "the page never listened for events" });
    return;
  }
  const deliver = window.__morvathen.dispatch;
  window.__morvathen.dispatch = (name, payload) => {
    counts.events++;
    deliver(name, payload);
  };

  // The newcomer's path: French, signed in as guardian, the mod on.
  await answerWithin(invoke("set_prefs", { prefs: { language: "fr", duskglass: true } }), 30000);
  await answerWithin(invoke("account_login", { username: "guardian", password: "demo", code: "123456" }), 30000);

  const screens = ["play", "news", "graphics", "tools", "settings"];
  const modActions = ["install_duskglass", "rollback_duskglass", "uninstall_duskglass", "install_duskglass"];
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const round = ++counts.iteration;

    // Left in flight: they wait on the site, which may be frozen or gone.
    send("status", { refresh: true });
    send("news");
    send("news_page", { kind: "announcements", page: round % 3 });
    send("account_details", { locale: "fr" });
    send("launcher_update", { install: false });
    if (round % 3 === 0) send("play", { launch: false });
    if (round % 2 === 0) send(modActions[(round / 2) % modActions.length]);
    send("read_settings");
    send("spots");
    // Rejected before any body runs.
    send("no_such_command");
    send("status", { refresh: "yes" });

    // Events from a task thread, and the toasts some of them raise.
    emit("crash-sent", 1000 + round);
    for (let i = 0; i < 20; i++) {
      emit("progress", { step: "download", name: `soak-${round}`, done: i * 1000, total: 20000, speed: 5000, index: 0, count: 1 });
    }
    emit("game", round % 2 === 0);

    // The views, as a player clicks through them.
    for (const screen of screens) {
      const item = document.querySelector(`.rail-item[data-screen="${screen}"]`);
      if (item) {
        item.click();
        counts.clicks++;
        await sleep(150);
      }
    }
    for (const close of document.querySelectorAll(".toast button")) close.click();

    // A local command must still answer, whatever the site does.
    const local = await answerWithin(invoke("status", { refresh: false }), 60000);
    if (!local) {
      post({ stuck: "status without refresh gave no answer within 60 s", counts });
      return;
    }
    post({ soak: counts });
    await sleep(500);
  }

  post({ done: counts });
  // Closes with calls still in flight, as a player closes during a download.
  void invoke("play", { launch: false }).catch(() => {});
  void invoke("status", { refresh: true }).catch(() => {});
  void invoke("install_duskglass").catch(() => {});
  await sleep(200);
  window.webkit.messageHandlers.window.postMessage({ action: "close" });
})();
