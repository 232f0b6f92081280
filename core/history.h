// Undo and redo of a document: the states before each change, and those undone.
#pragma once

#include <cstddef>
#include <deque>

template <typename Document> class History {
  public:
    static constexpr std::size_t DEFAULT_STEPS = 1000;
    explicit History(std::size_t steps = DEFAULT_STEPS) : steps_(steps) {}

    // Records one change from `before` to `after`; a change that changes nothing is no step.
    // A new change drops what was undone.
    void record(const Document& before, const Document& after) {
        if (before == after) return;
        undo_.push_back(before);
        if (undo_.size() > steps_) undo_.pop_front();
        redo_.clear();
    }
    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }
    // Puts the state before the last change into `current`; false when there is none.
    bool undo(Document& current) { return step(undo_, redo_, current); }
    bool redo(Document& current) { return step(redo_, undo_, current); }
    void clear() {
        undo_.clear();
        redo_.clear();
    }

  private:
    static bool step(std::deque<Document>& from, std::deque<Document>& to, Document& current) {
        if (from.empty()) return false;
        to.push_back(current);
        current = from.back();
        from.pop_back();
        return true;
    }

    std::size_t steps_;
    std::deque<Document> undo_, redo_;
};
