import "@fontsource/lexend/300.css";
import "@fontsource/lexend/400.css";
import "@fontsource/lexend/500.css";
import "@fontsource/lexend/600.css";
import "@fontsource/cinzel/600.css";
import "./styles/theme.css";
import "./styles/frame.css";
import "./components/controls.css";

import { createRoot } from "react-dom/client";
import { App } from "./App";
import { connect } from "./bridge";
import { installInputRules } from "./model/input-rules";
import { ToastQueue } from "./context/toasts";

installInputRules(window);

void connect().then((bridge) => {
  createRoot(document.getElementById("root")!).render(<App bridge={bridge} toasts={new ToastQueue()} />);
});
