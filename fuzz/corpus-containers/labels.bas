# zmakebas -l -s 100 -i 5 -a @go
@go: print "at @go now"\
;@go
@x:
  goto @x: rem @x
