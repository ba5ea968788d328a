#pragma once

// A list of values whose copies share what they do not change: the editor keeps a snapshot of the
// whole project per undo step and hands others to the viewer and to saving, while an edit changes
// one layer of one composition. The body (the array of elements) and every element are held
// through shared pointers; copying the list copies one pointer. A write first makes the body its
// own when another list shares it, then only the element it reaches. Reading through a const list
// never copies. Like Qt's implicit sharing, the test for sharing is the use count: a copy handed
// to another thread holds its own count, so the owner still sees the body as shared and copies
// before writing.
//
// The interface follows std::vector where readers and writers need it. Differences: elements are
// not contiguous (no data(); `indexOf` finds an element's index from its address), and reaching an
// element through a non-const iterator or operator[] makes that element the list's own, even when
// the caller only reads it, so read through a const list where nothing is written.

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace kavren {

template <class T>
class CowList {
    using Slot = std::shared_ptr<T>;
    using Body = std::vector<Slot>;

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;

    class iterator;

    class const_iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const T& operator*() const { return **it_; }
        const T* operator->() const { return it_->get(); }
        const T& operator[](difference_type n) const { return *it_[n]; }
        const_iterator& operator++() { return ++it_, *this; }
        const_iterator operator++(int) { return const_iterator(it_++); }
        const_iterator& operator--() { return --it_, *this; }
        const_iterator operator--(int) { return const_iterator(it_--); }
        const_iterator& operator+=(difference_type n) { return it_ += n, *this; }
        const_iterator& operator-=(difference_type n) { return it_ -= n, *this; }
        friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
        friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
        friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.it_ - b.it_; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.it_ == b.it_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.it_ <=> b.it_; }

    private:
        friend class CowList;
        explicit const_iterator(typename Body::const_iterator it) : it_(it) {}
        typename Body::const_iterator it_{};
    };

    // Dereferencing makes the element the list's own (the list itself already is: only the
    // non-const begin and end hand these out).
    class iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        iterator() = default;
        T& operator*() const { return own(*it_); }
        T* operator->() const { return &own(*it_); }
        T& operator[](difference_type n) const { return own(it_[n]); }
        iterator& operator++() { return ++it_, *this; }
        iterator operator++(int) { return iterator(it_++); }
        iterator& operator--() { return --it_, *this; }
        iterator operator--(int) { return iterator(it_--); }
        iterator& operator+=(difference_type n) { return it_ += n, *this; }
        iterator& operator-=(difference_type n) { return it_ -= n, *this; }
        friend iterator operator+(iterator a, difference_type n) { return a += n; }
        friend iterator operator+(difference_type n, iterator a) { return a += n; }
        friend iterator operator-(iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const iterator& a, const iterator& b) { return a.it_ - b.it_; }
        friend bool operator==(const iterator& a, const iterator& b) { return a.it_ == b.it_; }
        friend auto operator<=>(const iterator& a, const iterator& b) { return a.it_ <=> b.it_; }
        // Reordering moves the shared pointers, so a sort or a rotation copies no element.
        friend void iter_swap(const iterator& a, const iterator& b) { a.it_->swap(*b.it_); }
        operator const_iterator() const { return const_iterator(it_); }

    private:
        friend class CowList;
        explicit iterator(typename Body::iterator it) : it_(it) {}
        typename Body::iterator it_{};
    };

    CowList() = default;
    CowList(std::initializer_list<T> items) : CowList(items.begin(), items.end()) {}
    // From a plain vector, so that code building a list as a vector keeps working.
    CowList(std::vector<T> items) {  // NOLINT(google-explicit-constructor)
        if (items.empty()) return;
        body_ = std::make_shared<Body>();
        body_->reserve(items.size());
        for (T& item : items) body_->push_back(std::make_shared<T>(std::move(item)));
    }
    template <std::input_iterator It>
    CowList(It first, It last) {
        for (; first != last; ++first) push_back(*first);
    }

    size_type size() const { return body_ ? body_->size() : 0; }
    bool empty() const { return size() == 0; }

    const_iterator begin() const { return const_iterator(body().begin()); }
    const_iterator end() const { return const_iterator(body().end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    iterator begin() { return iterator(ownBody().begin()); }
    iterator end() { return iterator(ownBody().end()); }

    const T& operator[](size_type i) const { return *body()[i]; }
    T& operator[](size_type i) { return own(ownBody()[i]); }
    const T& at(size_type i) const { return *body().at(i); }
    T& at(size_type i) { return own(ownBody().at(i)); }
    const T& front() const { return *body().front(); }
    T& front() { return own(ownBody().front()); }
    const T& back() const { return *body().back(); }
    T& back() { return own(ownBody().back()); }

    // The index of the element at this address, as read through a const list, or size() when
    // the list holds no such element.
    size_type indexOf(const T* element) const {
        const Body& s = body();
        for (size_type i = 0; i < s.size(); ++i)
            if (s[i].get() == element) return i;
        return s.size();
    }
    // Whether both lists still share their whole body. Elements shared one by one show as the
    // same address through const access.
    bool sharesBody(const CowList& other) const { return body_ == other.body_; }

    void reserve(size_type n) { ownBody().reserve(n); }
    void clear() { body_.reset(); }
    void push_back(const T& v) { ownBody().push_back(std::make_shared<T>(v)); }
    void push_back(T&& v) { ownBody().push_back(std::make_shared<T>(std::move(v))); }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        return *ownBody().emplace_back(std::make_shared<T>(std::forward<Args>(args)...));
    }
    void pop_back() { ownBody().pop_back(); }
    iterator insert(const_iterator pos, T v) {
        const auto i = pos.it_ - body().begin();
        Body& s = ownBody();
        return iterator(s.insert(s.begin() + i, std::make_shared<T>(std::move(v))));
    }
    template <std::input_iterator It>
    iterator insert(const_iterator pos, It first, It last) {
        auto i = pos.it_ - body().begin();
        const auto at = i;
        for (; first != last; ++first, ++i) {
            Body& s = ownBody();
            s.insert(s.begin() + i, std::make_shared<T>(*first));
        }
        return iterator(ownBody().begin() + at);
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        const auto i = first.it_ - body().begin();
        const auto n = last.it_ - first.it_;
        Body& s = ownBody();
        return iterator(s.erase(s.begin() + i, s.begin() + i + n));
    }

    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

    // Equal lists of shared elements compare without looking at the elements.
    friend bool operator==(const CowList& a, const CowList& b) {
        if (a.body_ == b.body_) return true;
        const Body& x = a.body();
        const Body& y = b.body();
        if (x.size() != y.size()) return false;
        for (size_type i = 0; i < x.size(); ++i)
            if (x[i] != y[i] && !(*x[i] == *y[i])) return false;
        return true;
    }

    // Found by argument-dependent lookup as `erase_if(list, pred)`; the predicate reads each
    // element without copying it. Returns the number erased.
    template <class Pred>
    friend size_type erase_if(CowList& list, Pred pred) {
        const Body& s = list.body();
        std::vector<bool> doomed(s.size());
        size_type n = 0;
        for (size_type i = 0; i < s.size(); ++i) n += (doomed[i] = bool(pred(std::as_const(*s[i]))));
        if (n == 0) return 0;
        Body kept;
        kept.reserve(s.size() - n);
        for (size_type i = 0; i < s.size(); ++i)
            if (!doomed[i]) kept.push_back(s[i]);
        list.body_ = std::make_shared<Body>(std::move(kept));
        return n;
    }

private:
    const Body& body() const {
        static const Body none;
        return body_ ? *body_ : none;
    }
    Body& ownBody() {
        if (!body_)
            body_ = std::make_shared<Body>();
        else if (body_.use_count() > 1)
            body_ = std::make_shared<Body>(*body_);
        return *body_;
    }
    static T& own(Slot& slot) {
        if (slot.use_count() > 1) slot = std::make_shared<T>(std::as_const(*slot));
        return *slot;
    }

    std::shared_ptr<Body> body_;
};

}  // namespace kavren
