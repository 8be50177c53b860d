#pragma once
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <vector>

// A sequence whose free places form one gap that moves to wherever the last
// insertion or removal happened. Inserting or removing in the middle then
// shifts only the elements between that place and the previous one: a user's
// edits cluster, so editing a long grid costs no pass over its rows, while
// reading by index costs one comparison more than a plain vector.
template <class T> class TGapVector {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    std::size_t size() const { return data_.size() - gap_; }
    bool empty() const { return size() == 0; }
    std::size_t capacity() const { return data_.size(); }

    T& operator[](std::size_t i) { return data_[Place(i)]; }
    const T& operator[](std::size_t i) const { return data_[Place(i)]; }
    const T& at(std::size_t i) const {
        if (i >= size())
            throw std::out_of_range("TGapVector::at");
        return (*this)[i];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size() - 1]; }

    // Room for `extra` more elements: inserting them afterwards cannot fail.
    void ReserveMore(std::size_t extra) {
        if (gap_ >= extra)
            return;
        const std::size_t count = size();
        const std::size_t tail = data_.size() - gapAt_ - gap_;
        const std::size_t grown = std::max({std::size_t{16}, data_.size() * 2, count + extra});
        std::vector<T> data(grown);
        std::copy_n(data_.begin(), gapAt_, data.begin());
        std::copy_n(data_.end() - tail, tail, data.end() - tail);
        data_.swap(data);
        gap_ = grown - count;
    }
    void reserve(std::size_t n) {
        if (n > size())
            ReserveMore(n - size());
    }

    void insert(std::size_t i, const T& value) {
        ReserveMore(1);
        MoveGap(i);
        data_[gapAt_++] = value;
        --gap_;
    }
    void push_back(const T& value) { insert(size(), value); }
    void erase(std::size_t i) {
        MoveGap(i + 1);
        --gapAt_;
        ++gap_;
    }
    // Keeps the room, as a vector does.
    void clear() {
        gapAt_ = 0;
        gap_ = data_.size();
    }

private:
    std::size_t Place(std::size_t i) const { return i < gapAt_ ? i : i + gap_; }
    // Afterwards the gap starts before the element that was at index `to`.
    void MoveGap(std::size_t to) {
        const auto base = data_.begin();
        if (to < gapAt_)
            std::copy_backward(base + to, base + gapAt_, base + gapAt_ + gap_);
        else if (to > gapAt_)
            std::copy(base + gapAt_ + gap_, base + to + gap_, base + gapAt_);
        gapAt_ = to;
    }

    std::vector<T> data_;  // the elements and the gap
    std::size_t gapAt_ = 0;
    std::size_t gap_ = 0;
};
