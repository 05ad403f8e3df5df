var data = "";
function get(id) { return document.getElementById(id); }
function setdata(append) {
  var box = get("threadcontent");
  if (!box) return;
  if (append) box.insertAdjacentHTML("beforeend", data); else box.innerHTML = data;
  data = "";
}
function nextpage(show) { var more = get("nextpagebtnbox"); if (more) more.style.display = show ? "block" : "none"; }
