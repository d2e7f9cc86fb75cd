// ShortText: a text in 24 bytes for the many small names of script objects and methods.
// Texts of up to 22 characters are kept in place, longer ones on the heap. Like xqString,
// a ShortText may be without text (never assigned, or assigned a null pointer), which is
// not the empty text.
#pragma once

class ShortText {
public:
    ShortText() { bytes_[kState] = kAbsent; }
    explicit ShortText(const char* text) : ShortText() { Set(text); }
    ~ShortText() { Free(); }
    ShortText(const ShortText&) = delete;
    ShortText& operator=(const ShortText&) = delete;
    // Takes the other's text over; the other is left without text.
    ShortText(ShortText&& other) noexcept { Take(other); }
    ShortText& operator=(ShortText&& other) noexcept
    {
        if (&other != this) {
            Free();
            Take(other);
        }
        return *this;
    }

    // The text, null when there is none.
    const char* Get() const
    {
        return bytes_[kState] == kInPlace ? bytes_ : bytes_[kState] == kOnHeap ? heap_ : nullptr;
    }
    // A copy of text (null: no text); text may lie in this one's own bytes.
    void Set(const char* text);

private:
    void Free();
    void Take(ShortText& other) noexcept
    {
        for (int i = 0; i < 24; i++)
            bytes_[i] = other.bytes_[i];
        other.bytes_[kState] = kAbsent;
    }
    static const int kState = 23;  // the last byte tells where the text is
    enum : char { kInPlace = 0, kOnHeap = 1, kAbsent = 2 };
    union {
        char bytes_[24];
        char* heap_;  // owned (new[])
    };
};
