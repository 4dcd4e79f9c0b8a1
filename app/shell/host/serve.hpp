#pragma once

#include <string>

namespace morvathen {

// Test builds only: serves the page and the commands on 127.0.0.1 for a browser. The first line
// on standard output is {"serving": "http://127.0.0.1:PORT/"}; it runs until SIGINT or SIGTERM.
//   GET  /...          the embedded page's files
//   GET  /api/init     {"site", "platform"}
//   POST /api/invoke   {cmd, args} → {"ok": answer} or {"err": "code|detail"}
//   GET  /api/events   Server-Sent Events, "event: <name>" and "data: <payload JSON>"
//   POST /api/emit     {name, payload}: sends that event, for tests that need one
int serve_page(const std::string& port_text);

}  // namespace morvathen
