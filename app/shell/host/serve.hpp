#pragma once

#include <optional>

namespace morvathen {

// In test builds (serve.cpp), `--serve PORT` or MORVATHEN_SERVE_PORT (0 picks a port) has the host
// serve the page and the commands on 127.0.0.1 for a browser instead of reading standard input;
// answers the exit status then, nothing when not asked. Other builds (serve_off.cpp) never serve.
// The first line on standard output is {"serving": "http://127.0.0.1:PORT/"}; it runs until
// SIGINT or SIGTERM.
//   GET  /...          the embedded page's files
//   GET  /api/init     {"site", "platform"}
//   POST /api/invoke   {cmd, args} → {"ok": answer} or {"err": "code|detail"}
//   GET  /api/events   Server-Sent Events, "event: <name>" and "data: <payload JSON>"
//   POST /api/emit     {name, payload}: sends that event, for tests that need one
std::optional<int> serve_if_asked(int argc, char** argv);

}  // namespace morvathen
