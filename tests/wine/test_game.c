/* A stand-in for the game client under Wine: a window titled as the game's that notes what it
   receives beside itself (received.txt when it starts, typed.txt as characters arrive) and
   closes after MORVATHEN_TEST_GAME_SECONDS seconds (30 when unset). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static char g_folder[MAX_PATH];
static FILE* g_typed;

static FILE* open_beside(const char* name, const char* mode) {
    char path[MAX_PATH + 32];
    snprintf(path, sizeof path, "%s\\%s", g_folder, name);
    return fopen(path, mode);
}

static void note_start(void) {
    char folder[MAX_PATH] = "";
    char autologin[512] = "unset";
    char seconds[32] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    if (!GetEnvironmentVariableA("MORVATHEN_AUTOLOGIN", autologin, sizeof autologin)) {
        strcpy(autologin, "unset");
    }
    GetEnvironmentVariableA("MORVATHEN_TEST_GAME_SECONDS", seconds, sizeof seconds);
    /* Written aside and renamed, so that a reader sees the whole note or none. */
    FILE* note = open_beside("received.tmp", "wb");
    if (!note) {
        return;
    }
    fprintf(note, "commandLine=%s\nfolder=%s\nautologin=%s\nbits=%d\n", GetCommandLineA(), folder,
            autologin, (int)(sizeof(void*) * 8));
    fclose(note);
    char from[MAX_PATH + 32];
    char to[MAX_PATH + 32];
    snprintf(from, sizeof from, "%s\\received.tmp", g_folder);
    snprintf(to, sizeof to, "%s\\received.txt", g_folder);
    MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING);
}

static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CHAR: {
        wchar_t character = (wchar_t)wparam;
        char utf8[8];
        if (character == L'\r') {
            character = L'\n';
        }
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, &character, 1, utf8, sizeof utf8, NULL, NULL);
        if (g_typed && size > 0) {
            fwrite(utf8, 1, (size_t)size, g_typed);
            fflush(g_typed);
        }
        return 0;
    }
    case WM_TIMER:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
    (void)previous;
    (void)command_line;
    GetModuleFileNameA(NULL, g_folder, sizeof g_folder);
    char* last = strrchr(g_folder, '\\');
    if (last) {
        *last = '\0';
    }
    char seconds[32] = "";
    int lifetime = 30;
    if (GetEnvironmentVariableA("MORVATHEN_TEST_GAME_SECONDS", seconds, sizeof seconds)) {
        lifetime = atoi(seconds);
    }
    g_typed = open_beside("typed.txt", "ab");

    WNDCLASSW window_class = {0};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.lpszClassName = L"GxWindowClass";
    window_class.hCursor = LoadCursor(NULL, IDC_ARROW);
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(0, L"GxWindowClass", L"World of Warcraft", WS_OVERLAPPEDWINDOW,
                                  40, 40, 320, 240, NULL, NULL, instance, NULL);
    ShowWindow(window, show ? show : SW_SHOW);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetTimer(window, 1, (UINT)lifetime * 1000u, NULL);
    note_start();

    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (g_typed) {
        fclose(g_typed);
    }
    return 0;
}
