#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace morvathen::shell {

enum class PickerKind { folder, file };

// Shows the desktop's own folder or file chooser over `parent`, opened in `start` when that is a
// folder; `done` gets the chosen path, or nothing when the player cancels. Returns at once.
void pick_path(GtkWindow* parent, PickerKind kind, const std::string& title,
               const std::string& start, std::function<void(std::optional<std::string>)> done);

}  // namespace morvathen::shell
