// A small HTTPS site for the end-to-end walk: a launcher feed, a patch manifest and archive,
// a mod release, news with a second page and the account endpoints. Its certificate is made
// here with openssl. Prints one line, {"site": "https://127.0.0.1:PORT", "ca": "PATH"}, then
// serves until stopped. POST /control {"publish": true} publishes a new patch-Z.MPQ and
// {"down": true|false} makes every other address answer 503 or serve again, so that the walk
// can bring about the Play view's status cases.
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import type { IncomingMessage, ServerResponse } from "node:http";
import { createServer } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";

const folder = mkdtempSync(join(tmpdir(), "morvathen-e2e-site-"));
const key = join(folder, "key.pem");
const cert = join(folder, "cert.pem");
execFileSync(
  "openssl",
  [
    "req",
    "-x509",
    "-newkey",
    "ec",
    "-pkeyopt",
    "ec_paramgen_curve:prime256v1",
    "-nodes",
    "-keyout",
    key,
    "-out",
    cert,
    "-days",
    "2",
    "-subj",
    "/CN=Morvathen e2e site",
    "-addext",
    "subjectAltName=IP:127.0.0.1,DNS:localhost",
    "-addext",
    "basicConstraints=critical,CA:TRUE",
    "-addext",
    "keyUsage=critical,digitalSignature,keyCertSign",
    "-addext",
    "extendedKeyUsage=serverAuth",
  ],
  { stdio: "ignore" },
);

export const ACCOUNT = { username: "Arthas", password: "frostmourne", token: "e2e-token-1", shards: 1250 };
const site = { release: 1, down: false };
const patch = () => Buffer.from(`MPQ\u001a the Morvathen end-to-end patch archive, release ${site.release}\n`);

function post(kind: string, n: number, realm: string | null = null) {
  return {
    id: `${kind}-${n}`,
    title: `${kind === "announcements" ? "Announcement" : "Patch notes"} ${n}`,
    date: new Date(Date.UTC(2026, 11, 20 - n, 18)).toISOString(),
    realm,
    url: `https://discord.example/${kind}/${n}`,
    markdown: `Body of ${kind} post ${n}.\n\n- first point\n- second point`,
    images: [],
  };
}

function documents(base: string): Record<string, unknown> {
  return {
    "/patches/launcher/launcher.json": {
      realmlist: "logon.morvathen.example",
      realms: [
        {
          id: "morvathen",
          name: "Morvathen",
          tagline: { en: "The e2e realm", fr: "Le royaume de test" },
          patches: ["patch-Z.MPQ"],
          image: "realms/morvathen.webp",
          accent: "gold",
        },
        {
          id: "coldspire",
          name: "Coldspire",
          tagline: { en: "The other realm" },
          patches: ["patch-W.MPQ"],
          image: "realms/coldspire.webp",
          accent: "ice",
        },
      ],
      patchesUrl: `${base}/patches/`,
      duskglass: { stable: `${base}/patches/duskglass/latest.json` },
      notice: {
        id: "e2e-notice",
        level: "info",
        text: { en: "Maintenance on Thursday at 8 am.", fr: "Maintenance jeudi à 8 h." },
        url: null,
      },
    },
    "/patches/manifest.json": {
      "patch-Z.MPQ": {
        version: `2026-12-${String(19 + site.release).padStart(2, "0")} 18:00`,
        sha256: createHash("sha256").update(patch()).digest("hex"),
        size: patch().length,
      },
    },
    "/patches/duskglass/latest.json": {
      version: "1.4.0",
      date: "2026-12-18 18:00",
      url: `${base}/patches/duskglass/Duskglass-1.4.0.zip`,
      size: 7340032,
      sha256: "0".repeat(64),
      notes: "Softer fog.",
      source: `${base}/duskglass/source`,
      credits: "The Duskglass team",
    },
    "/patches/launcher/news.json": {
      updated: "2026-12-20T18:00:00Z",
      announcements: [post("announcements", 1), post("announcements", 2, "coldspire"), post("announcements", 3, "morvathen")],
      changelog: [post("changelog", 1)],
      pages: { announcements: 2, changelog: 1 },
    },
    "/patches/launcher/announcements-2.json": { posts: [post("announcements", 4), post("announcements", 5)] },
  };
}

const accountDetails = {
  username: ACCOUNT.username,
  shards: ACCOUNT.shards,
  realms: {
    morvathen: {
      count: 2,
      last: {
        name: "Thalion",
        level: 80,
        race: 1,
        cls: 2,
        online: false,
        zone: "Dalaran",
        lastPlayed: 1766253600,
        raceIcon: "",
        classIcon: "",
        armory: "",
      },
    },
  },
};

function readBody(request: IncomingMessage): Promise<Record<string, unknown>> {
  return new Promise((resolve) => {
    let text = "";
    request.on("data", (chunk: Buffer) => (text += chunk.toString()));
    request.on("end", () => {
      try {
        resolve(JSON.parse(text) as Record<string, unknown>);
      } catch {
        resolve({});
      }
    });
  });
}

function answer(response: ServerResponse, status: number, body: unknown): void {
  response.writeHead(status, { "Content-Type": "application/json" });
  response.end(JSON.stringify(body));
}

const server = createServer({ key: readFileSync(key), cert: readFileSync(cert) }, async (request, response) => {
  const path = (request.url ?? "/").split("?")[0]!;
  const base = `https://127.0.0.1:${(server.address() as { port: number }).port}`;
  if (request.method === "POST" && path === "/control") {
    const body = await readBody(request);
    if (body.publish === true) site.release++;
    if (typeof body.down === "boolean") site.down = body.down;
    return answer(response, 200, site);
  }
  if (site.down) return answer(response, 503, { error: "unavailable" });
  if (path === "/patches/patch-Z.MPQ") {
    const bytes = patch();
    response.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Length": bytes.length });
    return void response.end(bytes);
  }
  if (request.method === "POST" && path.startsWith("/api/launcher/")) {
    const body = await readBody(request);
    const signedIn = body.token === ACCOUNT.token;
    switch (path) {
      case "/api/launcher/login":
        return body.username === ACCOUNT.username && body.password === ACCOUNT.password
          ? answer(response, 200, { token: ACCOUNT.token, username: ACCOUNT.username, security: 0 })
          : answer(response, 401, { error: "invalidCredentials" });
      case "/api/launcher/me":
        if (!signedIn) return answer(response, 401, { error: "signedOut" });
        return answer(response, 200, typeof body.locale === "string" ? accountDetails : { username: ACCOUNT.username, security: 0 });
      case "/api/launcher/logout":
        return answer(response, 200, {});
    }
  }
  const document = documents(base)[path];
  if (request.method === "GET" && document !== undefined) return answer(response, 200, document);
  answer(response, 404, { error: "notFound" });
});

server.listen(0, "127.0.0.1", () => {
  const { port } = server.address() as { port: number };
  console.log(JSON.stringify({ site: `https://127.0.0.1:${port}`, ca: cert }));
});

const stop = () => {
  server.close();
  rmSync(folder, { recursive: true, force: true });
  process.exit(0);
};
process.on("SIGTERM", stop);
process.on("SIGINT", stop);
