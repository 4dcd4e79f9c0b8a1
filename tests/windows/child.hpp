#pragma once

namespace morvathen::windows_tests {

// The helper program's roles, chosen by the arguments after "--child":
//   report FILE      writes its working folder, MORVATHEN_TEST_* variables and whether it has
//                    a console window to FILE, prints a line, exits with 7
//   sleep MS         sleeps, then exits with 0
//   claim APP_ID     claims the single instance: exits 0 when another copy answered, 1 when it
//                    got the lock itself, 2 when the claim failed
int run_child(int argc, char** argv);

}  // namespace morvathen::windows_tests
