#include "tests/support/x_key_recorder.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>

namespace morvathen {

struct XKeyRecorder::Connections {
    Display* client = nullptr;   // owned by the receiving thread once it runs
    Display* control = nullptr;  // used by the test's thread
    Window window = 0;
    Window other = 0;
    Atom mark = 0;
    Atom stop = 0;
};

namespace {

Window make_window(Display* display, int x, const std::string& title) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), x, 10, 200, 100, 0, 0, 0);
    XStoreName(display, window, title.c_str());
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
    XMapWindow(display, window);
    return window;
}

void wait_mapped(Display* display, Window window) {
    XEvent event;
    do {
        XWindowEvent(display, window, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
}

void send_message(Display* display, Window window, Atom type, long value) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = value;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace

std::unique_ptr<XKeyRecorder> XKeyRecorder::open(const std::string& display,
                                                 std::uint64_t process_id,
                                                 const std::string& title) {
    auto x = std::make_unique<Connections>();
    x->client = XOpenDisplay(display.c_str());
    x->control = XOpenDisplay(display.c_str());
    if (!x->client || !x->control) {
        if (x->client) {
            XCloseDisplay(x->client);
        }
        if (x->control) {
            XCloseDisplay(x->control);
        }
        return nullptr;
    }
    x->window = make_window(x->client, 10, title);
    const unsigned long pid = process_id;
    XChangeProperty(x->client, x->window, XInternAtom(x->client, "_NET_WM_PID", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    x->other = make_window(x->client, 300, "elsewhere");
    wait_mapped(x->client, x->window);
    wait_mapped(x->client, x->other);
    x->mark = XInternAtom(x->client, "MORVATHEN_TEST_MARK", False);
    x->stop = XInternAtom(x->client, "MORVATHEN_TEST_STOP", False);
    XSync(x->client, False);
    return std::unique_ptr<XKeyRecorder>(new XKeyRecorder(std::move(x)));
}

XKeyRecorder::XKeyRecorder(std::unique_ptr<Connections> connections)
    : m_x(std::move(connections)), m_thread([this] { receive(); }) {}

XKeyRecorder::~XKeyRecorder() {
    send_message(m_x->control, m_x->window, m_x->stop, 0);
    m_thread.join();
    XCloseDisplay(m_x->client);
    XCloseDisplay(m_x->control);
}

void XKeyRecorder::focus_elsewhere() {
    XSetInputFocus(m_x->control, m_x->other, RevertToParent, CurrentTime);
    XSync(m_x->control, False);
}

std::string XKeyRecorder::typed() {
    std::unique_lock lock(m_mutex);
    const long mark = ++m_marks_sent;
    send_message(m_x->control, m_x->window, m_x->mark, mark);
    if (!m_marked.wait_for(lock, std::chrono::seconds(30), [&] { return m_marks_seen >= mark; })) {
        return m_typed + "<no answer from the window>";
    }
    return m_typed;
}

void XKeyRecorder::receive() {
    while (true) {
        XEvent event;
        XNextEvent(m_x->client, &event);
        if (event.type == KeyPress && event.xkey.window == m_x->window) {
            char text[16] = {};
            KeySym keysym = 0;
            const int length = XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
            std::lock_guard lock(m_mutex);
            if (keysym == XK_Return) {
                m_typed.push_back('\n');
            } else {
                m_typed.append(text, static_cast<std::size_t>(length));
            }
        } else if (event.type == ClientMessage && event.xclient.message_type == m_x->stop) {
            return;
        } else if (event.type == ClientMessage && event.xclient.message_type == m_x->mark) {
            std::lock_guard lock(m_mutex);
            m_marks_seen = event.xclient.data.l[0];
            m_marked.notify_all();
        }
    }
}

}  // namespace morvathen
