#pragma once

#include <string>
#include <vector>

namespace curv {

// Ordered text lines (code page 437) with a current index (-1: none): the shape of the
// calculator's history and of the solver page's variable list, kept here below both pages.
// Lines are appended, inserted, removed or cleared, never edited in place.
class LineList {
public:
    // Told of every change, so a view can follow without copying the lines.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void linesInserted(int first, int count) = 0;
        virtual void linesRemoved(int first, int count) = 0;
        virtual void linesReset() = 0;
        virtual void currentChanged(int current) = 0;
    };

    void setListener(Listener* listener) { listener_ = listener; }

    int count() const { return static_cast<int>(lines_.size()); }
    const std::vector<std::string>& lines() const { return lines_; }
    // The line at index; the empty text for -1 or an index out of range.
    const std::string& line(int index) const;
    int current() const { return current_; }
    void setCurrent(int index);  // -1 or 0..count-1; anything else selects nothing

    void append(std::string text);
    void insert(int index, std::string text);
    void remove(int index);
    void clear();
    void assign(std::vector<std::string> lines, int current);

private:
    std::vector<std::string> lines_;
    int current_ = -1;
    Listener* listener_ = nullptr;
};

}  // namespace curv
