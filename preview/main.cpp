/*
 * Runs the command named by the first argument and returns its result as the exit status; any
 * other first word, or none, goes to the preview, with argv passed on whole.
 */
#include "CheckCommand.h"
#include "EditCommand.h"
#include "NewCommand.h"
#include "PreviewCommand.h"
#include "SchemaCommand.h"

#include <cstring>

int main(int argc, char *argv[])
{
    const char *word = argc >= 2 ? argv[1] : "";
    if (std::strcmp(word, "check") == 0)
        return CheckCommand::run(argc, argv);
    if (std::strcmp(word, "schema") == 0)
        return SchemaCommand::run(argc, argv);
    if (std::strcmp(word, "edit") == 0)
        return EditCommand::run(argc, argv);
    if (std::strcmp(word, "new") == 0)
        return NewCommand::run(argc, argv);
    return PreviewCommand::run(argc, argv);
}
