// platform/ui/fltk: multi-line edits as FLTK text editors, with the scroll
// bars their WS_VSCROLL and WS_HSCROLL styles ask for, lines wrapped at the
// edge when there is no horizontal scrolling, the caret kept in view as
// lines are appended, and no typing while read-only.
#include "platform/ui/fltk/fltk_backend.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

HWND handle_of(void *data) { return static_cast<HWND>(data); }

// The core keeps line ends as CR LF; the text display shows a CR as a
// character of its own, so the buffer holds LF alone.
std::string without_cr(const char *text)
{
    std::string shown;
    for (const char *p = text; *p != '\0'; ++p)
        if (!(p[0] == '\r' && p[1] == '\n'))
            shown += *p;
    return shown;
}

// A position in the core's text (CR LF pairs counted as two) as one in the
// buffer.
int shown_position(const tk_window *w, int pos)
{
    int length = static_cast<int>(w->text.size());
    if (pos >= length)
        return static_cast<int>(w->shown.size());  // the caret after appending
    int crs = 0;
    for (int i = 0; i + 1 < length && i < pos; ++i)
        if (w->text[i] == '\r' && w->text[i + 1] == '\n')
            ++crs;
    return pos - crs;
}

void text_modified(int, int inserted, int deleted, int, const char *, void *data)
{
    tk_window *w = tk_find(handle_of(data));
    if (w == nullptr || w->setting_text || (inserted == 0 && deleted == 0))
        return;
    tk_text *editor = static_cast<tk_text *>(w->widget);
    char *now = editor->text_buffer.text();
    w->shown = now;
    free(now);
    std::string text;
    for (char c : w->shown) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    w->text = text;
    tk_edit_report(w, text.c_str());
}

bool moves_or_copies(int key, bool ctrl)
{
    switch (key) {
    case FL_Home:
    case FL_End:
    case FL_Left:
    case FL_Right:
    case FL_Up:
    case FL_Down:
    case FL_Page_Up:
    case FL_Page_Down: return true;
    default: return ctrl && (key == 'c' || key == 'a');
    }
}

// An event by which the editor would change its text.
bool changes_text(int event)
{
    switch (event) {
    case FL_KEYBOARD:
    case FL_SHORTCUT: return !moves_or_copies(Fl::event_key(), (Fl::event_state() & FL_CTRL) != 0);
    case FL_PUSH: return Fl::event_button() == FL_MIDDLE_MOUSE;  // pastes the selection
    case FL_PASTE:
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_RELEASE:
    case FL_DND_LEAVE: return true;
    default: return false;
    }
}

}  // namespace

void tk_text_buffer::make_room(int more)
{
    // A quarter of the text: adding n bytes copies at most 5n over time.
    mPreferredGapSize = std::max(1024, (length() + more) / 4);
}

tk_text::tk_text(int x, int y, int w, int h) : Fl_Text_Editor(x, y, w, h)
{
    Fl_Text_Editor::buffer(&text_buffer);
}

int tk_text::handle(int event)
{
    tk_edit_apply(tk_of_widget(this));
    const tk_window *w = tk_of_widget(this);
    int handled = 0;
    if (w != nullptr && w->readonly && changes_text(event)) {
        // Read-only: the editor's moving about and copying only. A typed
        // key is taken and does nothing, as FLTK would otherwise move the
        // focus on Return; keys with Alt are left to the menu bar.
        bool typed = event == FL_KEYBOARD && !(Fl::event_state() & (FL_ALT | FL_META));
        handled = typed ? 1 : Fl_Text_Display::handle(event);
    } else {
        handled = Fl_Text_Editor::handle(event);
    }
    if (event == FL_FOCUS)
        handled = 1;
    tk_edit_focus_event(this, event);
    return handled;
}

Fl_Widget *tk_text_create(tk_window *w, DWORD style, int x, int y, int width, int height)
{
    tk_text *editor = new tk_text(x, y, width, height);
    editor->text_buffer.add_modify_callback(text_modified, static_cast<void *>(w->hwnd));
    int align = 0;
    if (style & WS_VSCROLL)
        align |= FL_ALIGN_RIGHT;
    if (style & WS_HSCROLL)
        align |= FL_ALIGN_BOTTOM;
    editor->scrollbar_align(static_cast<Fl_Align>(align));
    editor->scrollbar_width(align != 0 ? tk_scrollbar_size() : 0);
    // Without horizontal scrolling a line goes on below at the right edge.
    if (!(style & (WS_HSCROLL | ES_AUTOHSCROLL)))
        editor->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
    editor->textfont(FL_HELVETICA);
    editor->textsize(FL_NORMAL_SIZE);
    return editor;
}

void tk_text_set(tk_window *w, const char *text)
{
    tk_text *editor = static_cast<tk_text *>(w->widget);
    w->setting_text = true;
    w->shown = without_cr(text);
    w->text = text;
    editor->text_buffer.text(w->shown.c_str());
    editor->insert_position(0);
    editor->scroll(1, 0);
    w->setting_text = false;
    editor->redraw();
}

void tk_text_append(tk_window *w, const char *text)
{
    tk_text *editor = static_cast<tk_text *>(w->widget);
    w->setting_text = true;
    // A CR shown on its own until now becomes part of the line end its LF
    // completes.
    if (text[0] == '\n' && !w->text.empty() && w->text.back() == '\r') {
        const int length = editor->text_buffer.length();
        editor->text_buffer.remove(length - 1, length);
        w->shown.pop_back();
    }
    std::string tail = without_cr(text);
    if (!tail.empty()) {
        editor->text_buffer.make_room(static_cast<int>(tail.size()));
        editor->text_buffer.append(tail.c_str());
    }
    w->shown += tail;
    w->text += text;
    w->setting_text = false;
}

void tk_text_select(tk_window *w, int start, int end)
{
    tk_text *editor = static_cast<tk_text *>(w->widget);
    start = shown_position(w, start);
    end = shown_position(w, end);
    if (start < end)
        editor->text_buffer.select(start, end);
    else
        editor->text_buffer.unselect();
    editor->insert_position(end);
    editor->show_insert_position();
}
