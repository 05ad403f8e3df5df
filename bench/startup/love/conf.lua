-- The LÖVE side of the start-up benchmark: a window of the client's size, no vertical sync.
function love.conf(t)
  t.window.title = "startup_love"
  t.window.width = 320
  t.window.height = 480
  t.window.vsync = 0
end
