// Run inside the real window of a demo build (MORVATHEN_TEST_SCRIPT) by
// `scripts/take-screenshots.sh --demo`: plays the demo as a new player does, through the page
// only (first run with the mod, sign-in, Graphics, News, Play), and asks for a screenshot at each
// step by posting {shot: NAME}; the script takes it while the page holds still.
(async () => {
  const post = (message) => window.webkit.messageHandlers.test.postMessage(message);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const until = async (find, what, tenths = 1800) => {
    for (let i = 0; i < tenths; i++) {
      const found = find();
      if (found) return found;
      await sleep(100);
    }
    post({ failed: what, page: document.body.innerText.slice(0, 600) });
    throw new Error(what);
  };
  const byText = (selector, text) => [...document.querySelectorAll(selector)].find((el) => el.textContent.includes(text));
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  // The script answers {shot} once the picture is taken; hold still well before and after.
  const shot = async (name) => {
    await frame();
    await sleep(4000);
    post({ shot: name });
    await sleep(4000);
  };
  // Types into a field the way React hears it.
  const type = (input, text) => {
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
    setter.call(input, text);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  };
  const screen = async (name) => {
    document.querySelector(`.rail-item[data-screen="${name}"]`).click();
    await until(() => document.querySelector(`.screen-enter[data-screen="${name}"] h1`), `the ${name} view`);
    await until(() => !document.querySelector(".screen-leave"), "the screen change");
  };
  const main = () => document.querySelector(".onboarding-buttons .btn-play");

  // The first run finds the demo game folder; the graphics step keeps the mod on.
  await until(main, "the first run");
  main().click();
  await until(() => document.querySelector('.candidate[aria-selected="true"]:not(.candidate-bad)'), "the demo game folder");
  await shot("first-run");
  main().click();
  await until(() => document.querySelector(".onboarding-realms"), "the realms");
  main().click();
  const modSwitch = await until(() => document.querySelector('[role="switch"]'), "the graphics switch");
  if (modSwitch.getAttribute("aria-checked") !== "true") modSwitch.click();
  main().click();
  await until(() => document.querySelector(".rail"), "the main layout");
  // The finish downloads the realm's archives and installs the mod.
  await until(
    () => {
      const play = document.querySelector(".play-controls .btn-play");
      return play && !play.disabled && play.textContent.trim() === "PLAY";
    },
    "Play ready after the first update",
    3000,
  );

  // Sign in through the title bar's dialog.
  document.querySelector(".account-pill-signin").click();
  const dialog = await until(() => document.querySelector('[role="dialog"]'), "the sign-in dialog");
  const [name, password] = dialog.querySelectorAll("input");
  type(name, "demo");
  type(password, "demo");
  await frame();
  dialog.querySelector('button[type="submit"]').click();
  await until(() => !document.querySelector('[role="dialog"]') && !document.querySelector(".account-pill-signin"), "signed in");

  await screen("graphics");
  await until(() => !document.querySelector(".install-card"), "the mod installed");
  await shot("graphics");

  await screen("news");
  (await until(() => byText(".news-item", "Winter's Veil comes to Morvathen"), "the latest announcement")).click();
  await until(() => document.querySelector(".news-article-picture"), "the post's picture");
  await shot("news");

  await screen("play");
  document.querySelector(".play-controls .btn-play").click();
  await until(() => byText(".play-controls .btn-play", "IN GAME"), "the game running", 3000);
  // The script waits for the demo game to confirm the ticket before it takes this one.
  await shot("game");
  post({ done: true });
})();
