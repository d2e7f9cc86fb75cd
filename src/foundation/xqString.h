// xqString: the engine's own growable character string.
//
// Differences from std::string that callers rely on:
//  - a string can be without text (never assigned, cleared, or assigned a null pointer),
//    which is a different state from the empty text; Equals tells them apart, and every
//    reader treats a string without text as the empty text;
//  - the buffer grows in steps of 32 bytes and is reused by Set (only Shrink gives memory
//    back);
//  - Compare puts a proper prefix after the longer text;
//  - every operation accepts a source that points into the string's own buffer.
#pragma once

class xqString {
public:
    xqString();
    xqString(const char* source);
    xqString(const xqString& other);
    // Takes the other's text over; the other is left without text.
    xqString(xqString&& other) noexcept;
    ~xqString();

    void Init();
    void Clear();
    void Set(const char* source);
    void Set(const xqString* other);
    xqString& operator=(const char* source);
    xqString& operator=(const xqString& other);
    xqString& operator=(xqString&& other) noexcept;
    // Writes the other's text at position 0; a source without text gives the empty string.
    void Copy(const xqString& other);
    // this := the n1 characters at first followed by the n2 characters at second (either may
    // lie in this string's own buffer).
    void SetJoined(const char* first, int n1, const char* second, int n2);

    char* GetText() { return text; }
    const char* GetText() const { return text; }
    int GetLength() const { return length; }
    int GetCapacity() const { return capacity; }

    // Pointer to the last n characters (no copy); the shared empty text when there is none.
    const char* Tail(int n) const;
    // New arrays (release with delete[]); null when the range is empty.
    char* CopyMid(int start, int n) const;
    char* CopyFromEnd(int offset, int n) const;
    char* CopyLast(int n) const;

    int Find(const char* pattern, int from = 0) const;
    int FindLast(const char* pattern) const;
    int FindChar(char c, int from = 0) const;
    bool HasChar(char c) const;
    bool Contains(const char* pattern) const;
    bool MatchAt(const char* pattern, int n, int pos) const;
    bool IsBlank() const;
    bool Equals(const char* other) const;
    bool Equals(const xqString& other) const;
    bool NotEquals(const char* other) const { return !Equals(other); }
    bool NotEquals(const xqString& other) const { return !Equals(other); }
    // Difference of the first differing signed bytes; a proper prefix sorts after the
    // longer text; -1 for a null argument.
    int Compare(const char* other) const;

    // Writes src from index off (terminator included) at pos: the old text up to pos,
    // then the rest of src.
    void WriteAt(int pos, const char* src, int off);
    xqString& Append(const char* source);
    xqString& Append(const xqString& other);
    xqString& AppendChar(char c);
    xqString& AppendInt(int value);
    xqString& AppendFloat(float value);
    void Overwrite(int pos, const char* source);
    void OverwriteEnd(const char* source);
    void ReplaceChar(char from, char to);
    void ReplaceAll(const char* from, const char* to);
    void Trim();
    void CutEnd(const char* suffix);
    void CutEnd(const xqString& suffix);
    void AssignMid(const xqString& source, int start, int n);
    void AssignFromEnd(const xqString& source, int offset, int n);
    void AssignBetween(const char* startMark, const char* endMark, const char* source);
    void KeepBetween(const char* startMark, const char* endMark);
    void Shrink();
    void Grow();

private:
    // Grows in 32-byte steps until the buffer holds at least `needed` bytes.
    void Reserve(long long needed);
    // this := / this += the n characters at source (which may lie in our own buffer).
    void AssignRange(const char* source, int n);
    void AppendRange(const char* source, int n);

    char* text;     // owned; null while the string is without text
    int length;     // characters before the terminator
    int capacity;   // bytes in the buffer
};
