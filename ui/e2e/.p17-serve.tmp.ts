import { fileURLToPath } from "node:url";
import { FakeHost } from "./fake-host";
const host = new FakeHost(fileURLToPath(new URL("../dist", import.meta.url)));
host.start().then((url) => console.log(`URL ${url}`));
