#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// The byte streams reference files are read from and written to. Writers go
// through this interface so that tests can put a failing stream in place.
class TStream {
public:
    virtual ~TStream() = default;
    // Writes all n bytes or throws EError.
    virtual void Write(const void* data, std::size_t n) = 0;
    // Reads up to n bytes; returns how many were read.
    virtual std::size_t Read(void* data, std::size_t n) = 0;
    virtual std::uint64_t Position() const = 0;
    virtual void Seek(std::uint64_t offset) = 0;  // from the start
    virtual std::uint64_t Size() const = 0;
};

// The bytes the stream says are left after its position.
std::uint64_t BytesLeft(const TStream& stream);
// Everything from the position to the end, read in one piece as far as the
// stream's size says; a stream that delivers more or less is still read to
// its end.
std::string ReadRest(TStream& stream);

// Growable bytes in memory.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes) : data_(std::move(bytes)) {}
    void Write(const void* data, std::size_t n) override;
    std::size_t Read(void* data, std::size_t n) override;
    std::uint64_t Position() const override { return pos_; }
    void Seek(std::uint64_t offset) override { pos_ = offset; }
    std::uint64_t Size() const override { return data_.size(); }
    const std::string& Bytes() const { return data_; }
    std::string& Bytes() { return data_; }

private:
    std::string data_;
    std::uint64_t pos_ = 0;
};

// A file opened for reading or created for writing. Every failure throws
// EError naming the file.
class TFileStream : public TStream {
public:
    enum class TMode { Read, Create };
    TFileStream(const std::string& path, TMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    void Write(const void* data, std::size_t n) override;
    std::size_t Read(void* data, std::size_t n) override;
    std::uint64_t Position() const override;
    void Seek(std::uint64_t offset) override;
    std::uint64_t Size() const override;
    // Flushes the library buffers and asks the system to put the bytes on disk.
    void Flush();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
};
