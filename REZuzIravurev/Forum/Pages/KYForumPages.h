#pragma once
// Gives the user centre the forum's pages: the post page of a row, the new-thread page of the
// board, the forum profile, the thread lists and the search. Main thread; once at start-up.
class KYForumPages {
 public:
  KYForumPages() = delete;
  static void install();
};
