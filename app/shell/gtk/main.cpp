#include "app/shell/gtk/launcher.hpp"

int main(int argc, char** argv) {
    return morvathen::shell::run_launcher(argc, argv);
}
