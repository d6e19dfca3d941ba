// The page's start, run last: sized, the touch controls on a finger's screen, the canvas focused.
window.addEventListener('resize', layout);
if (window.ResizeObserver) new ResizeObserver(layout).observe(stage);
// A screen whose main pointer is a finger shows the touch controls from the
// start; any other shows them at its first touch.
if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) useTouch();
layout();
updateNotice();
canvas.focus();
