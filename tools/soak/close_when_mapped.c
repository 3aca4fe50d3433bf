/* Waits until a top-level window of the given WM_CLASS is mapped on $DISPLAY, waits a moment
 * more, and asks it to close as a window manager would (WM_DELETE_WINDOW). Used by the
 * start-up soak; exits 0 once the request is sent, 1 when no such window appeared in time,
 * 2 when the display cannot be opened.
 *
 * Usage: close_when_mapped CLASS TIMEOUT_MS LINGER_MS */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

static xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

static long now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

static void sleep_ms(long ms) {
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

/* Whether `window` is viewable and its WM_CLASS instance or class is `wanted`. */
static int matches(xcb_connection_t* c, xcb_window_t window, const char* wanted) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), NULL);
    const int viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (!viewable) return 0;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), NULL);
    int found = 0;
    if (property) {
        const char* text = xcb_get_property_value(property);
        const int length = xcb_get_property_value_length(property);
        for (int at = 0; at < length; at += (int)strnlen(text + at, (size_t)(length - at)) + 1)
            if (strncmp(text + at, wanted, (size_t)(length - at)) == 0) found = 1;
        free(property);
    }
    return found;
}

static xcb_window_t find_window(xcb_connection_t* c, xcb_window_t root, const char* wanted) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), NULL);
    xcb_window_t found = XCB_WINDOW_NONE;
    if (!tree) return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
        if (matches(c, children[i], wanted)) found = children[i];
    free(tree);
    return found;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s CLASS TIMEOUT_MS LINGER_MS\n", argv[0]);
        return 2;
    }
    const char* wanted = argv[1];
    const long deadline = now_ms() + atol(argv[2]);
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) return 2;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(c, "WM_DELETE_WINDOW");

    xcb_window_t window = XCB_WINDOW_NONE;
    while (!(window = find_window(c, root, wanted))) {
        if (now_ms() > deadline || xcb_connection_has_error(c)) return 1;
        sleep_ms(10);
    }
    sleep_ms(atol(argv[3]));

    xcb_client_message_event_t message;
    memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    /* Waits for the server to take the request: one still queued when the connection
     * closes can be dropped. */
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT, (const char*)&message));
    const int sent = error == NULL;
    free(error);
    xcb_disconnect(c);
    return sent ? 0 : 1;
}
