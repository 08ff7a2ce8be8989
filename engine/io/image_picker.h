#pragma once
// Letting the person pick one file (a picture unless a filter says otherwise): the system's
// file chooser through the XDG desktop portal, zenity when no portal answers, or a file
// dropped on the window while the chooser is asked for. Headless runs (and tests) answer with the file given to chooseNext
// beforehand, or with none.
//
// The answer is the chosen file's path, empty when the person cancelled or nothing could
// ask; it comes on the main thread from a later WebRequest::poll(), never from pick itself.
// One pick at a time: a pick while one waits answers the earlier one with "". Main thread.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class ImagePicker {
 public:
  using Answer = std::function<void(const std::string& path)>;
  // The files the chooser offers: a name and glob patterns ("*.vellory"); without
  // patterns, pictures.
  struct Filter {
    std::string name;
    std::vector<std::string> patterns;
  };

  // Which way a pick asks: Auto takes the desktop chooser when there is a display and the
  // headless answer otherwise; Desktop asks the portal, then zenity, even without a display
  // (tests of the desktop path).
  enum class Chooser { Auto, Desktop };

  static void pick(const std::string& title, Answer answer, Filter filter = {});
  static void setChooser(Chooser chooser);
  // The file the next headless pick answers with.
  static void chooseNext(std::string path);
  static bool waiting();
  // Forgets what waits (its answer never comes; a zenity still open is closed) and the file
  // queued by chooseNext, and asks the Auto way again.
  static void reset();
};

}  // namespace engine
