// platform/ui/fltk: message boxes and the open and save file dialogs. Each
// opens at once and is polled by the core, which serves the thread's
// messages meanwhile; FLTK keeps input away from the other windows while
// one is up.
#include "platform/ui/fltk/fltk_backend.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// ---- Message boxes ----------------------------------------------------------------

struct box_button {
    int box;
    int answer;
};

struct box_record {
    Fl_Window *window = nullptr;
    std::vector<box_button> buttons;  // what each button's callback gets
    bool ended = false;
    int answer = 0;
};

std::map<int, box_record> boxes;
int next_box = 1;

// The only buttons a box has are OK (IDOK) and, for the overwrite
// question of the save dialog, Yes and No.
constexpr int ANSWER_NO = 0;

void end_box(int token, int answer)
{
    auto it = boxes.find(token);
    if (it == boxes.end() || it->second.ended)
        return;
    it->second.ended = true;
    it->second.answer = answer;
    it->second.window->hide();
}

void box_button_pressed(Fl_Widget *, void *data)
{
    box_button *button = static_cast<box_button *>(data);
    end_box(button->box, button->answer);
}

void box_closed(Fl_Widget *widget, void *)
{
    // The close box and Escape answer as the last button would, which for
    // a plain box is OK and for a question is No.
    box_button *last = static_cast<box_button *>(widget->user_data());
    if (last != nullptr)
        end_box(last->box, last->answer);
}

int open_box(HWND owner, const char *text, const char *caption, UINT type, const char *const *labels,
             const int *answers, int buttons)
{
    tk_init();
    int token = next_box++;
    box_record &box = boxes[token];
    std::string shown = tk_label_text(text);

    fl_font(tk_font_for(nullptr).face, tk_font_for(nullptr).size);
    int text_w = 0, text_h = 0;
    fl_measure(shown.c_str(), text_w, text_h, 0);
    int margin = 16, button_w = 80, button_h = fl_height() + 10;
    int icon_w = (type & MB_ICONWARNING) ? 40 : 0;
    int width = std::max(margin * 2 + icon_w + text_w, margin * 2 + buttons * (button_w + 8));
    width = std::max(width, 200);
    int height = margin * 3 + std::max(text_h, icon_w) + button_h;

    Fl_Group::current(nullptr);
    Fl_Window *window = new Fl_Window(width, height);
    window->copy_label(caption);
    if (icon_w > 0) {
        Fl_Box *icon = new Fl_Box(margin, margin, 32, 32, "!");
        icon->box(FL_THIN_UP_BOX);
        icon->labelfont(FL_HELVETICA_BOLD);
        icon->labelsize(22);
        icon->color(FL_YELLOW);
        icon->labelcolor(FL_BLACK);
    }
    Fl_Box *message = new Fl_Box(margin + icon_w, margin, text_w, std::max(text_h, icon_w));
    message->copy_label(shown.c_str());
    message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP);
    std::vector<box_button> &data = box.buttons;
    data.reserve(static_cast<size_t>(buttons));  // callbacks point into it
    int x = width - margin - buttons * (button_w + 8) + 8;
    for (int i = 0; i < buttons; ++i) {
        data.push_back(box_button{token, answers[i]});
        Fl_Button *button = i == 0 ? new Fl_Return_Button(x, height - margin - button_h, button_w, button_h)
                                   : new Fl_Button(x, height - margin - button_h, button_w, button_h);
        button->label(labels[i]);
        button->callback(box_button_pressed, &data.back());
        x += button_w + 8;
    }
    window->end();
    window->user_data(&data.back());
    window->callback(box_closed);
    window->set_modal();
    tk_window *over = tk_find(owner);
    if (over != nullptr && over->frame != nullptr && over->frame->shown())
        window->position(over->frame->x() + (over->frame->w() - width) / 2,
                         over->frame->y() + (over->frame->h() - height) / 2);
    else
        window->position((Fl::w() - width) / 2, (Fl::h() - height) / 2);
    window->show();
    box.window = window;
    return token;
}

bool poll_box(int token, int *answer)
{
    auto it = boxes.find(token);
    if (it == boxes.end()) {
        *answer = IDOK;
        return true;
    }
    if (!it->second.ended)
        return false;
    *answer = it->second.answer;
    Fl::delete_widget(it->second.window);
    boxes.erase(it);
    return true;
}

// ---- File dialogs -------------------------------------------------------------------

enum file_phase { FILE_CHOOSING, FILE_ASKING, FILE_DONE };

struct file_record {
    Fl_File_Chooser *chooser = nullptr;
    bool overwrite_prompt = false;
    file_phase phase = FILE_CHOOSING;
    ui_dialog_state outcome = UI_DIALOG_OPEN;
    int question = 0;
    std::string path;
    std::string title;
    Fl_Widget *name_field = nullptr;  // its handler wrapped by name_field_changed
};

std::map<int, file_record> dialogs;
int next_dialog = 1;
std::string last_path;

// The chooser's own handler of its file-name field, which our handler wraps.
struct name_field_handler {
    Fl_Callback *callback = nullptr;
    void *data = nullptr;
};
std::map<Fl_Widget *, name_field_handler> name_fields;

// The chooser turns a typed relative name into an absolute path as soon as
// it changes, but leaves the caret at the start of the field: the next key
// then lands in front of the path ("t" becomes "<cwd>/t", then "x" makes it
// "x<cwd>/t", which becomes "<cwd>/x<cwd>/t"). When the field was rewritten
// that way, the caret goes back to where it was, counted from the end of the
// text, which is where the rewritten part (a folder put in front) leaves it.
void name_field_changed(Fl_Widget *widget, void *)
{
    auto it = name_fields.find(widget);
    if (it == name_fields.end())
        return;
    Fl_Input *field = static_cast<Fl_Input *>(widget);
    const std::string before = field->value();
    const int position = field->position();
    const int from_end = static_cast<int>(before.size()) - position;
    it->second.callback(widget, it->second.data);
    if (name_fields.find(widget) == name_fields.end())
        return;
    const std::string after = field->value();
    if (after == before || position == 0 || field->position() != 0 || field->mark() != 0)
        return;
    const int caret = std::max(0, static_cast<int>(after.size()) - from_end);
    field->position(caret, caret);
}

Fl_File_Input *find_name_field(Fl_Group *group)
{
    for (int i = 0; i < group->children(); ++i) {
        Fl_Widget *child = group->child(i);
        if (Fl_File_Input *field = dynamic_cast<Fl_File_Input *>(child))
            return field;
        if (Fl_Group *inner = child->as_group())
            if (Fl_File_Input *field = find_name_field(inner))
                return field;
    }
    return nullptr;
}

// The chooser's window is the shown window that carries its title. Returns
// the field whose handler is now wrapped, or null.
Fl_Widget *wrap_name_field(Fl_File_Chooser *chooser)
{
    for (Fl_Window *window = Fl::first_window(); window != nullptr; window = Fl::next_window(window)) {
        if (window->label() != chooser->label())
            continue;
        Fl_File_Input *field = find_name_field(window);
        if (field == nullptr || field->callback() == name_field_changed)
            return nullptr;
        name_fields[field] = name_field_handler{field->callback(), field->user_data()};
        field->callback(name_field_changed);
        return field;
    }
    return nullptr;
}

// "Text Files (*.TXT)" with "*.txt" becomes FLTK's "Text Files (*.txt)";
// "*.*" matches every name.
std::string chooser_filter(const char *pairs, DWORD index, int *chosen)
{
    std::string out;
    int count = 0;
    for (const char *p = pairs; p != nullptr && *p != '\0';) {
        std::string name = p;
        p += name.size() + 1;
        if (*p == '\0')
            break;
        std::string pattern = p;
        p += pattern.size() + 1;
        size_t paren = name.find(" (");
        if (paren != std::string::npos)
            name.erase(paren);
        if (pattern == "*.*")
            pattern = "*";
        if (!out.empty())
            out += '\t';
        out += name + " (" + pattern + ")";
        ++count;
    }
    *chosen = (index >= 1 && static_cast<int>(index) <= count) ? static_cast<int>(index) - 1 : 0;
    return out.empty() ? std::string("*") : out;
}

bool file_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void step_dialog(file_record &d)
{
    if (d.phase == FILE_CHOOSING) {
        if (d.chooser->shown())
            return;
        const char *value = d.chooser->count() > 0 ? d.chooser->value() : nullptr;
        if (value == nullptr || value[0] == '\0') {
            d.phase = FILE_DONE;
            d.outcome = UI_DIALOG_CANCELLED;
            return;
        }
        d.path = value;
        if (d.overwrite_prompt && file_exists(d.path)) {
            std::string question = d.path + " already exists.\nDo you want to replace it?";
            const char *labels[] = {"Yes", "No"};
            const int answers[] = {IDOK, ANSWER_NO};
            d.question =
                open_box(nullptr, question.c_str(), d.title.c_str(), MB_ICONWARNING, labels, answers, 2);
            d.phase = FILE_ASKING;
            return;
        }
        d.phase = FILE_DONE;
        d.outcome = UI_DIALOG_CHOSEN;
        return;
    }
    if (d.phase == FILE_ASKING) {
        int answer = 0;
        if (!poll_box(d.question, &answer))
            return;
        if (answer == IDOK) {
            d.phase = FILE_DONE;
            d.outcome = UI_DIALOG_CHOSEN;
        } else {
            d.phase = FILE_CHOOSING;
            d.chooser->show();
        }
    }
}

}  // namespace

int backend_box_open(HWND owner, const char *text, const char *caption, UINT type)
{
    const char *labels[] = {"OK"};
    const int answers[] = {IDOK};
    return open_box(owner, text, caption, type, labels, answers, 1);
}

bool backend_box_poll(int box, int *answer) { return poll_box(box, answer); }

int backend_file_open(const ui_file_request *request)
{
    tk_init();
    int token = next_dialog++;
    file_record &d = dialogs[token];
    d.title = request->title != nullptr ? request->title : (request->save ? "Save As" : "Open");
    d.overwrite_prompt = request->save && (request->flags & OFN_OVERWRITEPROMPT);
    int filter_index = 0;
    std::string filter = chooser_filter(request->filter, request->filter_index, &filter_index);
    char cwd[PATH_MAX];
    const char *directory = getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
    Fl_Group::current(nullptr);
    d.chooser = new Fl_File_Chooser(directory, filter.c_str(),
                                    request->save ? Fl_File_Chooser::CREATE : Fl_File_Chooser::SINGLE,
                                    d.title.c_str());
    d.chooser->filter_value(filter_index);
    d.chooser->preview(0);
    if (request->initial_file != nullptr && request->initial_file[0] != '\0')
        d.chooser->value(request->initial_file);
    d.chooser->show();
    d.name_field = wrap_name_field(d.chooser);
    return token;
}

ui_dialog_state backend_file_poll(int dialog, const char **path)
{
    auto it = dialogs.find(dialog);
    if (it == dialogs.end())
        return UI_DIALOG_CANCELLED;
    file_record &d = it->second;
    step_dialog(d);
    if (d.phase != FILE_DONE)
        return UI_DIALOG_OPEN;
    ui_dialog_state outcome = d.outcome;
    last_path = d.path;
    *path = last_path.c_str();
    name_fields.erase(d.name_field);
    delete d.chooser;
    dialogs.erase(it);
    return outcome;
}

void backend_beep(UINT)
{
    tk_init();
    fl_beep();
}
