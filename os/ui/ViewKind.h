#pragma once
// The kinds a view can answer to, asked with View::isKind instead of testing classes: a control,
// a text view or field, web content, the engine's GL view and so on. A subclass answers for its
// own kind and its parent's.
namespace os::ui {

enum class ViewKind {
  View,
  Window,
  Control,
  Button,
  Label,
  ImageView,
  TextField,
  TextView,
  ScrollView,
  TableView,
  WebContent,
  GLView,
  // Overlays and popovers.
  ProgressOverlay,
  Popover,
  PopoverList,
  // Input views: the activity indicator, action sheets, pickers and toolbars.
  ActivityIndicator,
  ActionSheet,
  PickerView,
  Toolbar,
  // List add-ons and the image picker.
  PullRefresh,
  PullUpFooter,
  ImagePicker,
};

const char* kindName(ViewKind kind);

}  // namespace os::ui
