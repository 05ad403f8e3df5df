-- Shows VORTA_STARTUP_FRAMES cleared frames (2 when unset), then ends as a quit would.
function love.run()
  local frames = tonumber(os.getenv("VORTA_STARTUP_FRAMES")) or 2
  return function()
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    love.graphics.origin()
    love.graphics.clear(0, 0, 0)
    love.graphics.present()
    frames = frames - 1
    if frames <= 0 then return 0 end
  end
end
