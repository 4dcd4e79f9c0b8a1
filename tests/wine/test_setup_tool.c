/* A stand-in for the mod's extraction tool under Wine: notes its arguments in arguments.txt
   beside itself, prints its progress to standard output (the launcher's setup.log) and writes
   the two data files and the stamp where its arguments say, after finding the game's data
   there. Any missing piece ends it with code 3 and a line saying why. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static const char* option(int count, char** arguments, const char* name) {
    for (int i = 1; i + 1 < count; ++i) {
        if (strcmp(arguments[i], name) == 0) {
            return arguments[i + 1];
        }
    }
    return NULL;
}

static int write_file(const char* path, const char* text) {
    FILE* file = fopen(path, "wb");
    if (!file) {
        return 0;
    }
    fputs(text, file);
    return fclose(file) == 0;
}

int main(int count, char** arguments) {
    char folder[MAX_PATH];
    GetModuleFileNameA(NULL, folder, sizeof folder);
    char* last = strrchr(folder, '\\');
    if (last) {
        *last = '\0';
    }
    char note_path[MAX_PATH + 32];
    snprintf(note_path, sizeof note_path, "%s\\arguments.txt", folder);
    FILE* note = fopen(note_path, "wb");
    if (note) {
        for (int i = 1; i < count; ++i) {
            fprintf(note, "%s\n", arguments[i]);
        }
        fclose(note);
    }

    printf("lamp_extract: %d arguments\n", count - 1);
    const char* data = option(count, arguments, "--data");
    const char* out = option(count, arguments, "--out");
    const char* liquids = option(count, arguments, "--liquids");
    const char* stamp = option(count, arguments, "--stamp");
    if (count - 1 != 15 || !data || !out || !liquids || !stamp) {
        printf("error: expected the 15 arguments of the launcher\n");
        return 3;
    }
    char archive[MAX_PATH + 32];
    snprintf(archive, sizeof archive, "%s\\lichking.MPQ", data);
    if (GetFileAttributesA(archive) == INVALID_FILE_ATTRIBUTES) {
        printf("error: no game data in %s\n", data);
        return 3;
    }
    printf("reading %s\n", data);
    if (!write_file(out, "lamps") || !write_file(liquids, "liquids") ||
        !write_file(stamp, "done")) {
        printf("error: cannot write the output files\n");
        return 3;
    }
    printf("done\n");
    fflush(stdout);
    return 0;
}
