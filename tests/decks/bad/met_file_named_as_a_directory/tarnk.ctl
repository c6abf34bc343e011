msg.out
main.inp
'/'
work1.tmp
work2.tmp
report.out
links.out
series.csv
