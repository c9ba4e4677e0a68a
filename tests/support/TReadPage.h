#pragma once
// A page read from HTML text without a view into a page root of its own, as
// the reader tests read them, with its children written back.

#include "document/TStorageObjectMain.h"

#include <cstddef>
#include <memory>
#include <string>

class TStorageObjectText;

struct TReadPage {
    // The folder the page is read from and written for.
    static constexpr const char* kFolder = "/site/";

    explicit TReadPage(const std::string& html);

    TStorageObject* Child(std::size_t i);
    std::size_t Count();
    // The i-th child as a text, nullptr when it is another element.
    TStorageObjectText* Text(std::size_t i);
    // The children's HTML, as the page writes them between BODY and /BODY.
    std::string Body();
    // The whole page's HTML.
    std::string Page();

    std::unique_ptr<TStorageObjectMain> root;
};
