#pragma once

namespace morvathen::demo {

// Stands in for the mod's extraction tool when the launcher runs it through the demo runner:
// writes the data files and the stamp it is asked for. Answers the exit status.
int run_extraction_tool(int argc, char** argv);

}  // namespace morvathen::demo
