// The game list's model: GtkTreeModel and GtkTreeSortable over the rows kept in one block.
// Rows are named by their place in the shown list, so an iterator is a number and a cell is a
// pointer into the block; nothing is copied when the view draws.
#include "ui/game_list.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace ui {

void GameRows::add(int number, const std::string_view (&tags)[GAME_LIST_TAGS]) {
    numbers_.push_back(number);
    for (const std::string_view t : tags) {
        starts_.push_back(text_.size());
        text_.insert(text_.end(), t.begin(), t.end());
        text_.push_back('\0');
    }
}

std::size_t GameRows::length(int row, int t) const {
    const std::size_t i =
        static_cast<std::size_t>(row) * GAME_LIST_TAGS + static_cast<std::size_t>(t);
    const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : text_.size();
    return end - starts_[i] - 1;
}

namespace {

struct ListState {
    GameRows rows;
    std::vector<int> order; // every row, in the sorted order
    std::vector<int> shown; // the rows the search keeps, in that order
    std::vector<char> kept; // per row: whether it is in `shown`
    // While the view is told of a new search's rows one at a time: the list is `next`, then the
    // part of `shown` from `tail` on.
    bool changing = false;
    std::vector<int> next;
    std::size_t tail = 0;
    int sort_column = GTK_TREE_SORTABLE_DEFAULT_SORT_COLUMN_ID;
    GtkSortType sort_order = GTK_SORT_ASCENDING;
    // Made when first needed: per column the collation key of each row's text, and per row
    // its five texts case-folded, one line each.
    std::vector<std::string> keys[GAME_LIST_TAGS];
    std::string folded;
    std::vector<std::size_t> folded_starts; // a row's fields from here to the next row's
    // The search last looked at and the rows it keeps, until they are shown.
    std::string search;
    std::vector<char> keep;
    gint stamp = 1;

    int count() const {
        return changing ? static_cast<int>(next.size() + (shown.size() - tail))
                        : static_cast<int>(shown.size());
    }
    int row_at(int place) const {
        const std::size_t p = static_cast<std::size_t>(place);
        if (!changing) return shown[p];
        return p < next.size() ? next[p] : shown[tail + (p - next.size())];
    }
};

struct GameListModel {
    GObject parent;
    ListState* state;
};
struct GameListModelClass {
    GObjectClass parent_class;
};

void game_list_model_tree_model_init(GtkTreeModelIface* iface);
void game_list_model_sortable_init(GtkTreeSortableIface* iface);

G_DEFINE_TYPE_WITH_CODE(GameListModel, game_list_model, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(GTK_TYPE_TREE_MODEL, game_list_model_tree_model_init)
                            G_IMPLEMENT_INTERFACE(GTK_TYPE_TREE_SORTABLE,
                                                  game_list_model_sortable_init))

ListState& state_of(gpointer model) {
    return *reinterpret_cast<GameListModel*>(model)->state;
}

void game_list_model_init(GameListModel* model) {
    model->state = new ListState;
}

void game_list_model_finalize(GObject* object) {
    delete reinterpret_cast<GameListModel*>(object)->state;
    G_OBJECT_CLASS(game_list_model_parent_class)->finalize(object);
}

void game_list_model_class_init(GameListModelClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = game_list_model_finalize;
}

// An iterator holds the row's place in the shown list.
bool set_iter(const ListState& s, GtkTreeIter* iter, int place) {
    if (place < 0 || place >= s.count()) {
        iter->stamp = 0;
        return false;
    }
    iter->stamp = s.stamp;
    iter->user_data = GINT_TO_POINTER(place);
    return true;
}

int place_of(const ListState& s, const GtkTreeIter* iter) {
    g_return_val_if_fail(iter && iter->stamp == s.stamp, -1);
    return GPOINTER_TO_INT(iter->user_data);
}

GtkTreeModelFlags model_flags(GtkTreeModel*) {
    return GTK_TREE_MODEL_LIST_ONLY;
}

gint model_columns(GtkTreeModel*) {
    return 1 + GAME_LIST_TAGS;
}

GType model_column_type(GtkTreeModel*, gint column) {
    return column == 0 ? G_TYPE_INT : G_TYPE_STRING;
}

gboolean model_get_iter(GtkTreeModel* model, GtkTreeIter* iter, GtkTreePath* path) {
    if (gtk_tree_path_get_depth(path) != 1) return FALSE;
    return set_iter(state_of(model), iter, gtk_tree_path_get_indices(path)[0]);
}

GtkTreePath* model_get_path(GtkTreeModel* model, GtkTreeIter* iter) {
    return gtk_tree_path_new_from_indices(place_of(state_of(model), iter), -1);
}

void model_get_value(GtkTreeModel* model, GtkTreeIter* iter, gint column, GValue* value) {
    const ListState& s = state_of(model);
    const int place = place_of(s, iter);
    g_value_init(value, model_column_type(model, column));
    if (place < 0 || place >= s.count()) return;
    const int row = s.row_at(place);
    if (column == 0)
        g_value_set_int(value, s.rows.number(row));
    else // the block lives as long as the model and never moves once it is made
        g_value_set_static_string(value, s.rows.tag(row, column - 1));
}

gboolean model_iter_next(GtkTreeModel* model, GtkTreeIter* iter) {
    const ListState& s = state_of(model);
    return set_iter(s, iter, place_of(s, iter) + 1);
}

gboolean model_iter_children(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent) {
    return !parent && set_iter(state_of(model), iter, 0);
}

gboolean model_iter_has_child(GtkTreeModel*, GtkTreeIter*) {
    return FALSE;
}

gint model_iter_n_children(GtkTreeModel* model, GtkTreeIter* iter) {
    return iter ? 0 : state_of(model).count();
}

gboolean model_iter_nth_child(GtkTreeModel* model, GtkTreeIter* iter, GtkTreeIter* parent, gint n) {
    return !parent && set_iter(state_of(model), iter, n);
}

gboolean model_iter_parent(GtkTreeModel*, GtkTreeIter* iter, GtkTreeIter*) {
    iter->stamp = 0;
    return FALSE;
}

void game_list_model_tree_model_init(GtkTreeModelIface* iface) {
    iface->get_flags = model_flags;
    iface->get_n_columns = model_columns;
    iface->get_column_type = model_column_type;
    iface->get_iter = model_get_iter;
    iface->get_path = model_get_path;
    iface->get_value = model_get_value;
    iface->iter_next = model_iter_next;
    iface->iter_children = model_iter_children;
    iface->iter_has_child = model_iter_has_child;
    iface->iter_n_children = model_iter_n_children;
    iface->iter_nth_child = model_iter_nth_child;
    iface->iter_parent = model_iter_parent;
}

// Sorting compares as the toolkit's sorted list model does: numbers by value, texts by
// g_utf8_collate (here through its keys, computed once a column); a stable sort of the order
// shown before, so equal rows keep their order, descending too.
void sort_rows(ListState& s) {
    const int column = s.sort_column;
    if (column < 0 || column > GAME_LIST_TAGS) return;
    const bool descending = s.sort_order == GTK_SORT_DESCENDING;
    if (column == 0) {
        std::stable_sort(s.order.begin(), s.order.end(), [&](int a, int b) {
            const int x = s.rows.number(a), y = s.rows.number(b);
            return descending ? y < x : x < y;
        });
        return;
    }
    std::vector<std::string>& keys = s.keys[column - 1];
    if (keys.empty()) {
        keys.reserve(static_cast<std::size_t>(s.rows.size()));
        for (int row = 0; row < s.rows.size(); ++row) {
            gchar* key = g_utf8_collate_key(s.rows.tag(row, column - 1), -1);
            keys.emplace_back(key);
            g_free(key);
        }
    }
    std::stable_sort(s.order.begin(), s.order.end(), [&](int a, int b) {
        const int c = std::strcmp(keys[static_cast<std::size_t>(a)].c_str(),
                                  keys[static_cast<std::size_t>(b)].c_str());
        return descending ? c > 0 : c < 0;
    });
}

gboolean sortable_get_sort_column_id(GtkTreeSortable* sortable, gint* column, GtkSortType* order) {
    const ListState& s = state_of(sortable);
    if (column) *column = s.sort_column;
    if (order) *order = s.sort_order;
    return s.sort_column != GTK_TREE_SORTABLE_DEFAULT_SORT_COLUMN_ID &&
           s.sort_column != GTK_TREE_SORTABLE_UNSORTED_SORT_COLUMN_ID;
}

void sortable_set_sort_column_id(GtkTreeSortable* sortable, gint column, GtkSortType order) {
    ListState& s = state_of(sortable);
    if (s.sort_column == column && s.sort_order == order) return;
    s.sort_column = column;
    s.sort_order = order;
    gtk_tree_sortable_sort_column_changed(sortable);
    if (column < 0 || s.shown.empty()) {
        sort_rows(s);
        s.shown.clear();
        for (int row : s.order)
            if (s.kept[static_cast<std::size_t>(row)]) s.shown.push_back(row);
        return;
    }
    std::vector<int> old_place(static_cast<std::size_t>(s.rows.size()), -1);
    for (std::size_t p = 0; p < s.shown.size(); ++p)
        old_place[static_cast<std::size_t>(s.shown[p])] = static_cast<int>(p);
    sort_rows(s);
    std::vector<gint> new_order;
    new_order.reserve(s.shown.size());
    s.shown.clear();
    for (int row : s.order)
        if (s.kept[static_cast<std::size_t>(row)]) {
            s.shown.push_back(row);
            new_order.push_back(old_place[static_cast<std::size_t>(row)]);
        }
    ++s.stamp;
    GtkTreePath* root = gtk_tree_path_new();
    gtk_tree_model_rows_reordered(GTK_TREE_MODEL(sortable), root, nullptr, new_order.data());
    gtk_tree_path_free(root);
}

gboolean sortable_has_default_sort_func(GtkTreeSortable*) {
    return FALSE;
}

void game_list_model_sortable_init(GtkTreeSortableIface* iface) {
    iface->get_sort_column_id = sortable_get_sort_column_id;
    iface->set_sort_column_id = sortable_set_sort_column_id;
    iface->has_default_sort_func = sortable_has_default_sort_func;
}

// The rows' texts as the search looks into them: each case-folded, each followed by a newline.
// Text in ASCII, as most of a file is, folds byte by byte.
void fold_fields(ListState& s) {
    if (!s.folded_starts.empty()) return;
    for (int row = 0; row < s.rows.size(); ++row) {
        s.folded_starts.push_back(s.folded.size());
        for (int t = 0; t < GAME_LIST_TAGS; ++t) {
            const char* text = s.rows.tag(row, t);
            const std::size_t length = s.rows.length(row, t);
            if (std::all_of(text, text + length, [](char c) { return (c & 0x80) == 0; })) {
                for (const char* c = text; c < text + length; ++c)
                    s.folded += *c >= 'A' && *c <= 'Z' ? static_cast<char>(*c - 'A' + 'a') : *c;
            } else {
                gchar* folded = g_utf8_casefold(text, static_cast<gssize>(length));
                s.folded += folded;
                g_free(folded);
            }
            s.folded += '\n';
        }
    }
    s.folded_starts.push_back(s.folded.size());
}

// Which rows `search` keeps, worked out once for the search.
const std::vector<char>& rows_kept_by(ListState& s, const char* search) {
    if (!s.keep.empty() && s.search == search) return s.keep;
    s.search = search;
    gchar* folded = g_utf8_casefold(search, -1);
    gchar** split = g_strsplit_set(folded, " \t", -1);
    std::vector<std::string> words;
    for (gchar** w = split; *w; ++w)
        if (**w) words.emplace_back(*w);
    g_strfreev(split);
    g_free(folded);
    s.keep.assign(s.kept.size(), 1);
    if (words.empty()) return s.keep;
    fold_fields(s);
    for (std::size_t row = 0; row < s.keep.size(); ++row) {
        const std::string_view fields(s.folded.data() + s.folded_starts[row],
                                      s.folded_starts[row + 1] - s.folded_starts[row]);
        for (const std::string& w : words)
            if (fields.find(w) == std::string_view::npos) {
                s.keep[row] = 0;
                break;
            }
    }
    return s.keep;
}

} // namespace

GtkTreeModel* game_list_model_new(GameRows rows) {
    auto* model = static_cast<GameListModel*>(g_object_new(game_list_model_get_type(), nullptr));
    ListState& s = *model->state;
    s.rows = std::move(rows);
    s.order.resize(static_cast<std::size_t>(s.rows.size()));
    for (int row = 0; row < s.rows.size(); ++row) s.order[static_cast<std::size_t>(row)] = row;
    s.shown = s.order;
    s.kept.assign(s.order.size(), 1);
    return GTK_TREE_MODEL(model);
}

const GameRows& game_list_model_rows(GtkTreeModel* model) {
    return state_of(model).rows;
}

int game_list_model_changes(GtkTreeModel* model, const char* search) {
    ListState& s = state_of(model);
    const std::vector<char>& keep = rows_kept_by(s, search);
    int changes = 0;
    for (std::size_t row = 0; row < keep.size(); ++row) changes += keep[row] != s.kept[row];
    return changes;
}

int game_list_model_place_of(GtkTreeModel* model, int number) {
    const ListState& s = state_of(model);
    for (std::size_t place = 0; place < s.shown.size(); ++place)
        if (s.rows.number(s.shown[place]) == number) return static_cast<int>(place);
    return -1;
}

void game_list_model_filter(GtkTreeModel* model, const char* search, bool quietly) {
    ListState& s = state_of(model);
    const std::vector<char> keep = rows_kept_by(s, search);
    if (keep == s.kept) return;
    if (quietly) {
        ++s.stamp;
        s.kept = keep;
        s.shown.clear();
        for (int row : s.order)
            if (s.kept[static_cast<std::size_t>(row)]) s.shown.push_back(row);
        return;
    }
    // The view is told of each change with the list as it stands after it.
    ++s.stamp;
    s.changing = true;
    s.next.clear();
    s.next.reserve(s.order.size());
    s.tail = 0;
    for (int row : s.order) {
        const bool was = s.kept[static_cast<std::size_t>(row)];
        const bool is = keep[static_cast<std::size_t>(row)];
        if (was) ++s.tail;
        if (is) s.next.push_back(row);
        s.kept[static_cast<std::size_t>(row)] = is;
        const int place = static_cast<int>(s.next.size()) - (is ? 1 : 0);
        if (was == is) continue;
        GtkTreePath* path = gtk_tree_path_new_from_indices(place, -1);
        if (is) {
            GtkTreeIter iter;
            set_iter(s, &iter, place);
            gtk_tree_model_row_inserted(model, path, &iter);
        } else {
            gtk_tree_model_row_deleted(model, path);
        }
        gtk_tree_path_free(path);
    }
    s.shown.swap(s.next);
    s.next.clear();
    s.changing = false;
}

} // namespace ui
