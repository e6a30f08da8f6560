/* A sample desktop host of the Pendrova library, with no Qt of its own.

   It does what a Windows host does with Pendrova.dll: makes its window, loads the
   library and looks its functions up by name, starts Qt inside the library, embeds
   the library's view in its window, loads a grid, sets the parameters, creates the
   outlines, prints them, and keeps the view at the size of its window while its
   message loop runs. On Linux that loop is a GLib main loop: it serves the
   library's Qt windows and timers as well as this program's own.

   pendrova-host [options] GRID.kzw
     --library FILE      the library to load (default: libPendrova.so, searched
                         for as dlopen does, the program's run path first)
     --zmin Z --zmax Z --dilate N --area A --smooth N
                         facies parameters, set after the load (which resets ZMin,
                         ZMax and the dilation count from the grid's Z range)
     --screenshot FILE   save a PNG of the window before quitting
     --quit-after MS     quit after MS milliseconds (default: run until closed)
     --quit-when-shown   quit once the view shows in the window

   The "Pline." text of the outlines goes to standard output, byte for byte. */

#include "api/exports.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The library's functions that this host calls, looked up by their plain names. */
struct Library {
    __typeof__(InitializeQtApplication) *initializeQtApplication;
    __typeof__(EmbedQtWidget) *embedQtWidget;
    __typeof__(ResizeQtWidget) *resizeQtWidget;
    __typeof__(ShutdownQtApplication) *shutdownQtApplication;
    __typeof__(LoadGridFile) *loadGridFile;
    __typeof__(SetFaciesZMin) *setFaciesZMin;
    __typeof__(SetFaciesZMax) *setFaciesZMax;
    __typeof__(SetDilate) *setDilate;
    __typeof__(SetFaciesAreaMin) *setFaciesAreaMin;
    __typeof__(SetFaciesSmoothTimes) *setFaciesSmoothTimes;
    __typeof__(CreateLines) *createLines;
    __typeof__(GetContourData) *getContourData;
    __typeof__(DeletePointerArray) *deletePointerArray;
};

struct Options {
    gchar *library;
    gchar *zMin, *zMax, *dilate, *area, *smooth;
    gchar *screenshot;
    gint quitAfter;
    gboolean quitWhenShown;
    gchar **grid; /* the remaining argument */
};

struct Host {
    struct Library lib;
    GMainLoop *loop;
    GtkWidget *window;
    const char *screenshot;
    gboolean failed;
    GdkPixbuf *lastShot; /* owns: the previous look at the window, while waiting */
    int sameShots;       /* how many looks in a row it has stayed the same */
};

static void *symbol(void *handle, const char *name, gboolean *missing)
{
    void *p = dlsym(handle, name);
    if (!p) {
        fprintf(stderr, "pendrova-host: the library has no function %s\n", name);
        *missing = TRUE;
    }
    return p;
}

/* Loads the library the way a Windows host uses LoadLibrary and GetProcAddress. It
   stays loaded to the end of the process, as a host's DLL does: Qt leaves handlers
   behind that must not outlive their code. */
static gboolean load_library(const char *file, struct Library *lib)
{
    void *handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        fprintf(stderr, "pendrova-host: cannot load %s: %s\n", file, dlerror());
        return FALSE;
    }
    gboolean missing = FALSE;
    lib->initializeQtApplication = symbol(handle, "InitializeQtApplication", &missing);
    lib->embedQtWidget = symbol(handle, "EmbedQtWidget", &missing);
    lib->resizeQtWidget = symbol(handle, "ResizeQtWidget", &missing);
    lib->shutdownQtApplication = symbol(handle, "ShutdownQtApplication", &missing);
    lib->loadGridFile = symbol(handle, "LoadGridFile", &missing);
    lib->setFaciesZMin = symbol(handle, "SetFaciesZMin", &missing);
    lib->setFaciesZMax = symbol(handle, "SetFaciesZMax", &missing);
    lib->setDilate = symbol(handle, "SetDilate", &missing);
    lib->setFaciesAreaMin = symbol(handle, "SetFaciesAreaMin", &missing);
    lib->setFaciesSmoothTimes = symbol(handle, "SetFaciesSmoothTimes", &missing);
    lib->createLines = symbol(handle, "CreateLines", &missing);
    lib->getContourData = symbol(handle, "GetContourData", &missing);
    lib->deletePointerArray = symbol(handle, "DeletePointerArray", &missing);
    return !missing;
}

/* A number option: FALSE (with a message) when the text is no number. */
static gboolean parse_double(const char *name, const char *text, double *value)
{
    char *end = NULL;
    *value = g_ascii_strtod(text, &end);
    if (end == text || *end != '\0') {
        fprintf(stderr, "pendrova-host: --%s needs a number, not \"%s\"\n", name, text);
        return FALSE;
    }
    return TRUE;
}

static gboolean parse_int(const char *name, const char *text, int *value)
{
    char *end = NULL;
    gint64 n = g_ascii_strtoll(text, &end, 10);
    if (end == text || *end != '\0' || n < INT32_MIN || n > INT32_MAX) {
        fprintf(stderr, "pendrova-host: --%s needs a whole number, not \"%s\"\n", name,
                text);
        return FALSE;
    }
    *value = (int)n;
    return TRUE;
}

/* The parameters given on the command line, after the load that resets some. */
static gboolean set_parameters(const struct Options *o, const struct Library *lib)
{
    double d;
    int n;
    if (o->zMin) {
        if (!parse_double("zmin", o->zMin, &d)) return FALSE;
        lib->setFaciesZMin(d);
    }
    if (o->zMax) {
        if (!parse_double("zmax", o->zMax, &d)) return FALSE;
        lib->setFaciesZMax(d);
    }
    if (o->dilate) {
        if (!parse_int("dilate", o->dilate, &n)) return FALSE;
        lib->setDilate(n);
    }
    if (o->area) {
        if (!parse_double("area", o->area, &d)) return FALSE;
        lib->setFaciesAreaMin(d);
    }
    if (o->smooth) {
        if (!parse_int("smooth", o->smooth, &n)) return FALSE;
        lib->setFaciesSmoothTimes(n);
    }
    return TRUE;
}

/* The library's view follows the window: the library does not watch it itself. */
static gboolean on_configure(GtkWidget *widget, GdkEventConfigure *event, gpointer data)
{
    (void)widget;
    struct Host *host = data;
    host->lib.resizeQtWidget(event->width, event->height);
    return FALSE;
}

/* The window as it is on screen, the library's view inside it included; null when
   it cannot be read. */
static GdkPixbuf *grab_window(GtkWidget *window)
{
    GdkWindow *gdkWindow = gtk_widget_get_window(window);
    int width = gdk_window_get_width(gdkWindow);
    int height = gdk_window_get_height(gdkWindow);
    int x = 0, y = 0;
    gdk_window_get_origin(gdkWindow, &x, &y);
    /* Read from the screen, where the view's native window shows over ours. */
    return gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, width, height);
}

static gboolean save_screenshot(GdkPixbuf *shot, const char *file)
{
    GError *error = NULL;
    gboolean saved = shot && gdk_pixbuf_save(shot, file, "png", &error, NULL);
    if (!saved)
        fprintf(stderr, "pendrova-host: cannot save %s: %s\n", file,
                error ? error->message : "no image of the window");
    g_clear_error(&error);
    return saved;
}

/* Saves the screenshot, if asked for one, and ends the main loop. */
static void finish(struct Host *host, GdkPixbuf *shot)
{
    if (host->screenshot && !save_screenshot(shot, host->screenshot))
        host->failed = TRUE;
    g_main_loop_quit(host->loop);
}

static gboolean on_quit_timer(gpointer data)
{
    struct Host *host = data;
    GdkPixbuf *shot = grab_window(host->window);
    finish(host, shot);
    if (shot)
        g_object_unref(shot);
    return G_SOURCE_REMOVE;
}

static gboolean same_pixels(GdkPixbuf *a, GdkPixbuf *b)
{
    return gdk_pixbuf_get_width(a) == gdk_pixbuf_get_width(b) &&
           gdk_pixbuf_get_height(a) == gdk_pixbuf_get_height(b) &&
           gdk_pixbuf_get_byte_length(a) == gdk_pixbuf_get_byte_length(b) &&
           memcmp(gdk_pixbuf_read_pixels(a), gdk_pixbuf_read_pixels(b),
                  gdk_pixbuf_get_byte_length(a)) == 0;
}

/* One colour all over: the view has not painted yet. */
static gboolean one_colour(GdkPixbuf *p)
{
    const guint8 *pixels = gdk_pixbuf_read_pixels(p);
    const int stride = gdk_pixbuf_get_rowstride(p);
    const int bytes = gdk_pixbuf_get_n_channels(p) * gdk_pixbuf_get_width(p);
    for (int y = 0; y < gdk_pixbuf_get_height(p); ++y)
        for (int i = 0; i < bytes; ++i)
            if (pixels[y * stride + i] != pixels[i % gdk_pixbuf_get_n_channels(p)])
                return FALSE;
    return TRUE;
}

/* The view paints from the library's queued events and the X server's, which this
   program cannot see: it is taken as shown once the window has a picture that stays
   the same over several looks. */
enum { SHOWN_LOOK_MS = 50, SHOWN_SAME_LOOKS = 5 };

static gboolean on_shown_timer(gpointer data)
{
    struct Host *host = data;
    if (!gtk_widget_get_mapped(host->window))
        return G_SOURCE_CONTINUE;
    GdkPixbuf *shot = grab_window(host->window);
    if (!shot || one_colour(shot)) {
        host->sameShots = 0;
    } else if (host->lastShot && same_pixels(shot, host->lastShot)) {
        if (++host->sameShots >= SHOWN_SAME_LOOKS) {
            finish(host, shot);
            g_object_unref(shot);
            return G_SOURCE_REMOVE;
        }
    } else {
        host->sameShots = 1;
    }
    if (host->lastShot)
        g_object_unref(host->lastShot);
    host->lastShot = shot;
    return G_SOURCE_CONTINUE;
}

static gboolean on_delete(GtkWidget *widget, GdkEvent *event, gpointer data)
{
    (void)widget;
    (void)event;
    struct Host *host = data;
    g_main_loop_quit(host->loop);
    return TRUE; /* the window goes after the library has let go of it */
}

/* Creates the outlines and prints their "Pline." text unchanged. */
static void print_outlines(const struct Library *lib)
{
    lib->createLines();
    char *text = lib->getContourData();
    if (!text) {
        fprintf(stderr, "pendrova-host: no outlines for these parameters\n");
        return;
    }
    fputs(text, stdout);
    fflush(stdout);
    lib->deletePointerArray(text); /* the library's memory goes back to the library */
}

int main(int argc, char *argv[])
{
    struct Options o = {0};
    o.library = g_strdup("libPendrova.so");
    GOptionEntry entries[] = {
        {"library", 0, 0, G_OPTION_ARG_FILENAME, &o.library,
         "Library to load (default: libPendrova.so, found as dlopen finds it)", "FILE"},
        {"zmin", 0, 0, G_OPTION_ARG_STRING, &o.zMin,
         "Lower Z of the facies window, in the grid's Z unit (default: the middle of the "
         "grid's Z range)", "Z"},
        {"zmax", 0, 0, G_OPTION_ARG_STRING, &o.zMax,
         "Upper Z of the facies window, in the grid's Z unit (default: the top of the "
         "grid's Z range)", "Z"},
        {"dilate", 0, 0, G_OPTION_ARG_STRING, &o.dilate,
         "Dilation count, in passes over the facies raster (default: 2)", "N"},
        {"area", 0, 0, G_OPTION_ARG_STRING, &o.area,
         "Minimum outline area, in square map units (default: 0, keep every outline)", "A"},
        {"smooth", 0, 0, G_OPTION_ARG_STRING, &o.smooth,
         "Smoothing passes over each outline (default: 5)", "N"},
        {"screenshot", 0, 0, G_OPTION_ARG_FILENAME, &o.screenshot,
         "Save a PNG of the window before quitting (default: none)", "FILE"},
        {"quit-after", 0, 0, G_OPTION_ARG_INT, &o.quitAfter,
         "Quit after MS milliseconds (default: 0, run until the window is closed)", "MS"},
        {"quit-when-shown", 0, 0, G_OPTION_ARG_NONE, &o.quitWhenShown,
         "Quit once the view shows in the window (default: off)", NULL},
        {G_OPTION_REMAINING, 0, 0, G_OPTION_ARG_FILENAME_ARRAY, &o.grid, NULL, "GRID.kzw"},
        {NULL, 0, 0, 0, NULL, NULL, NULL}};

    /* The library's Qt talks to the X server, so this window must live there too. */
    gdk_set_allowed_backends("x11");
    GError *error = NULL;
    if (!gtk_init_with_args(&argc, &argv, NULL, entries, NULL, &error)) {
        fprintf(stderr, "pendrova-host: %s\n", error ? error->message : "no X display");
        return 2;
    }
    if (!o.grid || !o.grid[0] || o.grid[1]) {
        fprintf(stderr, "usage: pendrova-host [options] GRID.kzw (see --help)\n");
        return 2;
    }

    struct Host host = {0};
    if (!load_library(o.library, &host.lib))
        return 1;
    host.loop = g_main_loop_new(NULL, FALSE);
    host.screenshot = o.screenshot;

    host.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(host.window), "Pendrova sample host");
    gtk_window_set_default_size(GTK_WINDOW(host.window), 900, 700);
    gtk_window_set_position(GTK_WINDOW(host.window), GTK_WIN_POS_CENTER);
    g_signal_connect(host.window, "delete-event", G_CALLBACK(on_delete), &host);
    g_signal_connect(host.window, "configure-event", G_CALLBACK(on_configure), &host);
    gtk_widget_realize(host.window);
    Window xid = gdk_x11_window_get_xid(gtk_widget_get_window(host.window));

    /* The calling order of a host: Qt, the view in our window, the grid, the
       parameters, the outlines. */
    host.lib.initializeQtApplication();
    host.lib.embedQtWidget((HWND)(uintptr_t)xid);
    int status = 0;
    if (!host.lib.loadGridFile(o.grid[0])) {
        fprintf(stderr, "pendrova-host: cannot load the grid %s\n", o.grid[0]);
        status = 1;
    } else if (!set_parameters(&o, &host.lib)) {
        status = 2;
    } else {
        print_outlines(&host.lib);
        gtk_widget_show_all(host.window);
        int width = 0, height = 0;
        gtk_window_get_size(GTK_WINDOW(host.window), &width, &height);
        host.lib.resizeQtWidget(width, height);
        if (o.quitAfter > 0)
            g_timeout_add((guint)o.quitAfter, on_quit_timer, &host);
        if (o.quitWhenShown)
            g_timeout_add(SHOWN_LOOK_MS, on_shown_timer, &host);
        g_main_loop_run(host.loop);
        if (host.lastShot)
            g_object_unref(host.lastShot);
        if (host.failed)
            status = 1;
    }

    /* The library lets go of our window before the window goes. */
    host.lib.shutdownQtApplication();
    gtk_widget_destroy(host.window);
    g_main_loop_unref(host.loop);
    g_strfreev(o.grid);
    g_free(o.library);
    g_free(o.zMin);
    g_free(o.zMax);
    g_free(o.dilate);
    g_free(o.area);
    g_free(o.smooth);
    g_free(o.screenshot);
    return status;
}
