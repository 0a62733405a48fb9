#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// A growable array of trivially copyable values, for lists of a million entries. On Linux a big one is
// mapped straight from the kernel in huge pages where the system allows them, grows and shrinks in place
// or by moving its pages (never by copying its values), and is given back whole when it goes: a
// million-record roster faults in a few dozen pages instead of tens of thousands, and reading it again
// starts from nothing. Elsewhere it lives on the heap.
class BigBytes {
public:
    BigBytes() = default;
    BigBytes(const BigBytes&) = delete;
    BigBytes& operator=(const BigBytes&) = delete;
    BigBytes(BigBytes&& other) noexcept { swap(other); }
    BigBytes& operator=(BigBytes&& other) noexcept {
        BigBytes(std::move(other)).swap(*this);
        return *this;
    }
    ~BigBytes() { release(); }

    char* data() { return bytes; }
    const char* data() const { return bytes; }
    std::size_t capacity() const { return room; }

    // Makes room for at least wanted bytes, keeping the first kept (the rest is unspecified).
    void reserve(std::size_t wanted, std::size_t kept);
    // Gives back the room beyond used bytes.
    void shrink(std::size_t used);
    void release();
    void swap(BigBytes& other) noexcept {
        std::swap(bytes, other.bytes);
        std::swap(room, other.room);
        std::swap(mapped, other.mapped);
    }

private:
    char* bytes = nullptr;
    std::size_t room = 0;
    bool mapped = false; // from the kernel, not the heap
};

template <class T> class BigArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T* data() { return reinterpret_cast<T*>(store.data()); }
    const T* data() const { return reinterpret_cast<const T*>(store.data()); }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& back() { return data()[count - 1]; }
    const T& back() const { return data()[count - 1]; }
    T* begin() { return data(); }
    T* end() { return data() + count; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + count; }
    std::size_t capacity() const { return store.capacity() / sizeof(T); }

    void reserve(std::size_t wanted) {
        if (wanted > capacity())
            store.reserve(wanted * sizeof(T), count * sizeof(T));
    }
    // size() becomes n; values added are unspecified until written.
    void resize(std::size_t n) {
        reserve(n);
        count = n;
    }
    void push_back(const T& value) {
        if (count == capacity())
            reserve(count < 16 ? 16 : count + count / 2);
        data()[count++] = value;
    }
    void append(const T* from, std::size_t n) {
        if (n == 0)
            return;
        if (count + n > capacity())
            reserve(std::max(count + n, count + count / 2));
        std::memcpy(static_cast<void*>(data() + count), from, n * sizeof(T));
        count += n;
    }
    void shrink_to_fit() { store.shrink(count * sizeof(T)); }

private:
    BigBytes store;
    std::size_t count = 0;
};
