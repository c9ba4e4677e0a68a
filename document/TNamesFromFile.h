#pragma once
// While a page is being read, the names of its form fields and targets come
// from the file and are kept as they stand, repeats included: radio buttons
// and check boxes of one group share their name by design, and a page read
// must not ask the user once per element. The duplicate-name check that asks
// is for names the user gives. A reader holds one of these for as long as it
// reads; they nest.

class TNamesFromFile
{
  public:
    TNamesFromFile();
    ~TNamesFromFile();
    TNamesFromFile(const TNamesFromFile&) = delete;
    TNamesFromFile& operator=(const TNamesFromFile&) = delete;

    // Whether a page is being read now.
    static bool Active();

  private:
    static int sDepth;
};
