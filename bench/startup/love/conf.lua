-- The LÖVE side of the start-up benchmark: a window of the client's size (the 640x960 pixels of its
-- default device, shown one to one), no vertical sync.
function love.conf(t)
  t.window.title = "startup_love"
  t.window.width = 640
  t.window.height = 960
  t.window.vsync = 0
end
