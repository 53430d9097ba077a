// The book: two buttons turn its ten pages, known by which picture the book shows.
#include "game/navigation/move_manager.h"

namespace tobira::game {
namespace {

// The first entry whose picture the book shows, or -1 for none of them.
int shownPage(SceneObject book, const Array<Picture>& pages) {
  const Picture shown = book.picture();
  for (int k = 0; k < MoveManager::kBookPages; ++k)
    if (pages[k] == shown) return k;
  return -1;
}

}  // namespace

void MoveManager::AAPush_Book1_1() {
  int k = shownPage(Book1_Go, Book1_Sp);
  if (k >= 0) Book1_Go.setPicture(Book1_Sp[k == kBookPages - 1 ? 0 : k + 1]);
  audioSource.playOneShot(book_Oto);
}

// Back from the first page goes to page 1, not round to the last one.
void MoveManager::AAPush_Book1_2() {
  int k = shownPage(Book1_Go, Book1_Sp);
  if (k >= 0) Book1_Go.setPicture(Book1_Sp[k == 0 ? 1 : k - 1]);
  audioSource.playOneShot(book_Oto);
}

void MoveManager::bindBook(Binder<MoveManager>& b) {
  using M = MoveManager;
  TOBIRA_FIELD(b, M, Book1_Go);
  TOBIRA_FIELD(b, M, Book1_Sp, kBookPages);
  TOBIRA_HANDLER(b, M, AAPush_Book1_1);
  TOBIRA_HANDLER(b, M, AAPush_Book1_2);
}

}  // namespace tobira::game
