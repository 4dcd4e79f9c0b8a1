#pragma once

namespace morvathen {

class App;

// Fetches the launcher feed, the patch manifest and the Duskglass release record in turn and
// stores what arrived in the site data. Reports nothing: failures show only in the site data.
void refresh(App& app);

}  // namespace morvathen
