// typescript-eslint parses through the JavaScript API of `typescript`, which TypeScript 7, the
// page's compiler, no longer has. Until typescript-eslint reads TypeScript 7, ESLint's own process
// gets the 6.0 API under that name; `tsc` goes on checking the page with 7.
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const entry = require.resolve("typescript");
require.cache[entry] = { id: entry, filename: entry, loaded: true, exports: require("typescript6") };
