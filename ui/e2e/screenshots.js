// Run inside the real window (MORVATHEN_TEST_SCRIPT) by scripts/take-screenshots.sh: goes
// through the first run and every view, and asks for a screenshot of each by posting
// {shot: NAME}; the script takes it while the page holds still.
(async () => {
  const post = (message) => window.webkit.messageHandlers.test.postMessage(message);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const until = async (find, what) => {
    for (let i = 0; i < 900; i++) {
      const found = find();
      if (found) return found;
      await sleep(100);
    }
    post({ failed: what, page: document.body.innerText.slice(0, 400) });
    throw new Error(what);
  };
  // The window draws late on a loaded machine: hold still well before and after each shot.
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const shot = async (name) => {
    await frame();
    await sleep(5000);
    post({ shot: name });
    await sleep(4000);
  };
  const language = "__LANGUAGE__";
  const main = () => document.querySelector(".onboarding-buttons .btn-play");

  await until(main, "the first run");
  if (document.documentElement.lang !== language) {
    (await until(() => document.querySelector(`[role="radio"][lang="${language}"]`), `the choice of ${language}`)).click();
    await until(() => document.documentElement.lang === language, `the page in ${language}`);
  }
  await shot("first-run-welcome");
  main().click();
  await until(() => document.querySelector('.candidate[aria-selected="true"]:not(.candidate-bad)'), "a game folder");
  await shot("first-run-game");
  main().click();
  await until(() => document.querySelector(".onboarding-realms"), "the realms");
  await shot("first-run-realm");
  main().click();
  const modSwitch = await until(() => document.querySelector('[role="switch"]'), "the graphics switch");
  // The local site publishes no mod package.
  if (modSwitch.getAttribute("aria-checked") === "true") modSwitch.click();
  await shot("first-run-graphics");
  main().click();
  await until(() => document.querySelector(".rail"), "the main layout");

  for (const screen of ["play", "news", "graphics", "shop", "tools", "guide", "settings"]) {
    document.querySelector(`.rail-item[data-screen="${screen}"]`).click();
    await until(() => document.querySelector(`.screen-enter[data-screen="${screen}"] h1`), `the ${screen} view`);
    await until(() => !document.querySelector(".screen-leave"), "the screen change");
    await shot(screen);
  }
  document.querySelector(".account-pill-signin").click();
  await until(() => document.querySelector('[role="dialog"]'), "the sign-in dialog");
  await shot("sign-in");
  post({ done: true });
})();
