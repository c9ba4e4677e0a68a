#pragma once
// A clipboard in memory for tests: formats by number, a busy switch, formats
// that refuse their data (no memory), and counts of the openings and
// closings so a test can check that every opening was closed.

#include "platform/TClipboard.h"

#include <map>
#include <set>
#include <string>

class TMemoryClipboard : public TClipboard
{
  public:
    // Installs itself as the clipboard in use; the destructor restores the one before.
    TMemoryClipboard();
    ~TMemoryClipboard() override;

    unsigned RegisterFormat(const std::string& name) override;
    bool Open() override;
    void Close() override;
    void Empty() override;
    bool SetData(unsigned format, const std::string& bytes) override;
    bool HasFormat(unsigned format) override;
    bool GetData(unsigned format, std::string& bytes) override;

    // What another program does: empties the clipboard and puts text there.
    void PutTextFromOtherProgram(const std::string& bytes);
    // The bytes under format, "" when absent (no opening needed).
    std::string Data(unsigned format) const;
    bool Holds(unsigned format) const { return fData.count(format) != 0; }

    bool busy = false;          // Open fails
    std::set<unsigned> refused; // SetData fails for these formats
    int opens = 0;
    int closes = 0;
    bool open = false;

  private:
    TClipboard* fBefore;
    std::map<std::string, unsigned> fNames;
    std::map<unsigned, std::string> fData;
};
